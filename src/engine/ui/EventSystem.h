#pragma once
// Routes pointer, touch and keyboard-text input to UI objects. Every event is handled at once:
// - a ray at the pointer finds the topmost graphic with its raycast-target flag set (canvases in sort
//   order, graphics in draw order), honouring masks and canvas groups (a group that does not block rays
//   lets them pass; a non-interactable one stops them but delivers nothing);
// - enter and exit go to every object between the old and the new target up to their common ancestor,
//   so moving between a widget's children is no exit from the widget;
// - down goes to the nearest object (target or ancestor) with a handler, up to that same object wherever
//   the pointer is then, click when the pointer is released over the object that got the down;
// - a drag starts once the pointer moved PixelDragThreshold pixels while pressed; when another object
//   than the pressed one takes the drag, the press ends (up) and no click follows;
// - touch pointers enter on press and exit right after their release (up, click, exit in that order).
// Pointer ids are the input module's: fingers 0..n; the mouse feeds events with any mouse id (all buttons
// share one hover state) and handlers see the button's own id (left -1, right -3, middle -4; -2 means
// none and is never used). Screen positions are pixels, origin bottom-left, y up.
//
// With the engine's input module present, the event system reads it at the start of each frame (after
// input's BeginFrame): touches, mouse moves, buttons and the wheel become pointer events, and typed text
// and editing keys go to the selected text field. Tests and other sources may call ProcessPointer too.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class GameObject;
class Graphic;
class Canvas;

enum class PointerButton { LEFT = 0, RIGHT = 1, MIDDLE = 2 };
enum class PointerPhase { DOWN, MOVE, UP, SCROLL, CANCEL };

// One input event as the input module delivers it.
struct PointerEvent {
    static constexpr int MOUSE_ID = -1;
    static constexpr int NONE_ID = -2;
    int PointerId = MOUSE_ID;
    Vector2 Position;
    PointerPhase Phase = PointerPhase::MOVE;
    PointerButton Button = PointerButton::LEFT;
    Vector2 ScrollDelta;  // wheel steps, y positive away from the user
};

struct RaycastResult {
    Ref<GameObject> Object;
    Ref<Graphic> HitGraphic;
    Ref<Canvas> HitCanvas;
    Vector2 ScreenPosition;
    bool Interactable = true;
    bool IsValid() const { return static_cast<bool>(Object); }
};

// What handlers receive. Object fields are weak: they read as none once the object is destroyed.
struct PointerEventData {
    int PointerId = PointerEvent::MOUSE_ID;
    PointerButton Button = PointerButton::LEFT;
    Vector2 Position;
    Vector2 Delta;
    Vector2 PressPosition;
    Vector2 ScrollDelta;
    RaycastResult CurrentRaycast;
    RaycastResult PressRaycast;
    Ref<GameObject> PointerEnter;     // the object the pointer is over
    Ref<GameObject> PointerPress;     // the object that received the down (and gets up and click)
    Ref<GameObject> RawPointerPress;  // the object under the pointer at the down
    Ref<GameObject> PointerDrag;      // the object that receives drags
    Ref<GameObject> LastPress;        // the previous press target, for counting double clicks
    bool Dragging = false;
    bool EligibleForClick = false;
    bool UseDragThreshold = true;
    int ClickCount = 0;
    double ClickTime = 0;
    std::vector<Ref<GameObject>> Hovered;
    // A handler may set it to stop an event going further up the hierarchy where that applies.
    bool Used = false;
    bool IsTouch() const { return PointerId >= 0; }
};

// Handler interfaces; a component implements the ones it wants.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Editing keys a text field understands (the input module maps its key codes onto these).
enum class TextKey { BACKSPACE, DELETE, LEFT, RIGHT, HOME, END, SUBMIT, CANCEL };

// Keyboard text for the selected object.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnTextKey(TextKey key) = 0;
};

class EventSystem : public EngineSystem {
public:
    // After input (whose state of the frame it reads) and before everything that draws.
    static constexpr int ORDER = 100;
    static constexpr int DEFAULT_DRAG_THRESHOLD = 10;
    static constexpr double DOUBLE_CLICK_SECONDS = 0.3;

    static EventSystem& Current() { return Engine::Current().GetSystem<EventSystem>(); }

    int Order() const override { return ORDER; }
    // Takes this frame's input, then re-aims pointers that hover without moving, so UI that moves or
    // appears under them gets enter and exit.
    void BeginFrame() override;

    void ProcessPointer(const PointerEvent& event);
    // Keyboard text and editing keys, for the selected object.
    void ProcessText(std::string_view utf8);
    void ProcessTextKey(TextKey key);

    // The topmost hit at a screen point; false when the point is over no UI.
    bool Raycast(Vector2 screenPoint, RaycastResult& result) const;
    // Every raycast-target graphic under the point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const;

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    // Deselects the old object and selects the new one (either may be none).
    void SetSelectedGameObject(GameObject* object);
    // True while the selected object takes keyboard text (the input module turns on text input then).
    bool WantsTextInput() const;

    int PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }
    bool IsPointerOverGameObject(int pointerId = PointerEvent::MOUSE_ID) const;
    // Last known position of a pointer (the mouse's even when no button is down).
    Vector2 PointerPosition(int pointerId = PointerEvent::MOUSE_ID) const;
    // The state of a pressed pointer button, or of the pointer's hover; null when unknown.
    const PointerEventData* GetPointerData(int pointerId, PointerButton button = PointerButton::LEFT) const;

private:
    struct PointerState {
        int id = 0;
        Vector2 position;
        bool known = false;
        PointerEventData hover;       // enter/exit bookkeeping
        PointerEventData buttons[3];  // one press state per button
        bool pressed[3] = {false, false, false};
    };
    struct PointerContext;
    // The phases of one pointer event.
    void PointerDown(PointerState& state, const PointerContext& pointer);
    void PointerMove(PointerState& state, const PointerContext& pointer);
    void PointerUp(PointerState& state, const PointerContext& pointer);
    void PointerScroll(PointerState& state, const PointerContext& pointer);
    void PointerCancel(const PointerContext& pointer);
    void ForgetPointer(int pointerId);
    PointerState& StateFor(int pointerId);
    PointerState* FindState(int pointerId);
    const PointerState* FindState(int pointerId) const;
    void UpdateHover(PointerState& state, const RaycastResult& hit);
    void Press(PointerState& state, PointerEventData& data, const RaycastResult& hit);
    void Release(PointerState& state, PointerEventData& data, const RaycastResult& hit, bool cancelled);
    void Move(PointerEventData& data, const RaycastResult& hit);
    void DeselectIfSelectionChanged(GameObject* pressed);
    static void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    static GameObject* Target(const RaycastResult& hit);
    RaycastResult Cast(Vector2 position) const;
    void FeedFromInput();

    // Boxed so a state stays put while handlers run (they may bring in new pointers).
    std::vector<std::unique_ptr<PointerState>> _pointers;
    Ref<GameObject> _selected;
    bool _selecting = false;
    Vector2 _inputMouse;
    bool _inputMouseSeen = false;
    int _dragThreshold = DEFAULT_DRAG_THRESHOLD;
};

// Helpers to send an event to an object's handlers (active and enabled components only).
struct ExecuteEvents {
    // Calls fn on every handler of type I on the object; true when there was one.
    template <class I, class Fn>
    static bool Execute(GameObject* object, Fn fn);
    // The object itself or its nearest ancestor that has a handler of type I.
    template <class I>
    static GameObject* GetEventHandler(GameObject* object);
    template <class I>
    static bool CanHandle(GameObject* object);
    // Executes on the first object up the hierarchy that handles it; returns that object.
    template <class I, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* object, Fn fn);
};

}  // namespace nimbrel

#include "engine/ui/ExecuteEvents.inl"
