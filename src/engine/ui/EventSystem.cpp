/*
 * Turns each frame's touch, mouse and keyboard input into handler calls on UI objects.
 * ProcessPointer finds or creates the state of one pointer, raycasts at its position and passes
 * both to the step for the event's phase, which updates the hover and then starts, drags or ends a
 * press; an up ends its press first. One state holds the hover data and separate press data for
 * three buttons. BeginFrame feeds the input first and then aims the known pointers again, so UI
 * that moves under a resting pointer still gets enter and exit calls. Text and editing keys go to
 * the selected object, which a press elsewhere clears.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace nimbrel {
namespace {
GameObject* ParentObject(GameObject* go) {
    Transform* parent = go->GetTransform()->Parent();
    return parent ? parent->GetGameObject() : nullptr;
}

// Climbs from a, starting with a itself, and returns the first object that b lies under. For
// Panel/Button/Icon and Panel/Label that is Panel. Null when either is null or they share no
// ancestor; the hover loops then run to the top of each hierarchy.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* t = a; t; t = ParentObject(t))
        if (b->GetTransform()->IsChildOf(t->GetTransform())) return t;
    return nullptr;
}
}  // namespace

// Null stands for a miss as well as for a blocked hit, so hover, press and release treat both as
// nothing under the pointer.
GameObject* EventSystem::Target(const RaycastResult& hit) {
    // A non-interactable group stops the ray but its objects get no events.
    return hit.IsValid() && hit.Interactable ? hit.Object.Get() : nullptr;
}

RaycastResult EventSystem::Cast(Vector2 position) const {
    RaycastResult hit;
    if (UISystem* ui = Engine::Current().FindSystem<UISystem>()) ui->Raycast(position, hit);
    // Written after the raycast, so the position is there even on a miss or without a UISystem.
    hit.ScreenPosition = position;
    return hit;
}

bool EventSystem::Raycast(Vector2 screenPoint, RaycastResult& result) const {
    result = Cast(screenPoint);
    return result.IsValid();
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    // Cleared here so that without a UISystem the caller gets an empty list, not the results of an
    // earlier call.
    results.clear();
    if (UISystem* ui = Engine::Current().FindSystem<UISystem>()) ui->RaycastAll(screenPoint, results);
}

EventSystem::PointerState* EventSystem::FindState(int pointerId) {
    for (auto& s : _pointers)
        if (s->id == pointerId) return s.get();
    return nullptr;
}
const EventSystem::PointerState* EventSystem::FindState(int pointerId) const {
    for (auto& s : _pointers)
        if (s->id == pointerId) return s.get();
    return nullptr;
}

EventSystem::PointerState& EventSystem::StateFor(int pointerId) {
    if (PointerState* s = FindState(pointerId)) return *s;
    // States live on the heap, so a reference to one stays good while _pointers grows because a
    // handler fed a new pointer. Only erasing the state ends it.
    auto& s = _pointers.emplace_back(std::make_unique<PointerState>());
    s->id = pointerId;
    return *s;
}

// Moves the hover from data.PointerEnter to newEnter. With both set, only the branches below their
// common ancestor change: going from Panel/A/Icon to Panel/B exits Icon and A, then enters B,
// while Panel hears nothing. With either one null, everything in Hovered is exited first; a
// non-null newEnter is then entered all the way up to its root.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    if (!newEnter || !data.PointerEnter) {
        // Leave everything hovered, deepest first: up from the old target, then whatever else is left
        // (objects that moved elsewhere in the hierarchy meanwhile).
        // A copy, since exit handlers may move the pointer again; kept between calls, unless a handler's own
        // pointer event comes back in here while the outer call still walks it.
        thread_local std::vector<Ref<GameObject>> kept;
        thread_local int depth = 0;
        std::vector<Ref<GameObject>> nested;
        std::vector<Ref<GameObject>>& hovered = depth == 0 ? kept : nested;
        struct Depth {
            int& d;
            explicit Depth(int& v) : d(v) { ++d; }
            ~Depth() { --d; }
        } guard(depth);
        hovered.assign(data.Hovered.begin(), data.Hovered.end());
        // Emptied before any exit handler runs, so a nested call on the same data does not find
        // these objects and exit them a second time.
        data.Hovered.clear();
        auto exitOnce = [&](GameObject* go) {
            auto it = std::find_if(hovered.begin(), hovered.end(),
                                   [go](const Ref<GameObject>& h) { return h.Get() == go; });
            if (it == hovered.end()) return;
            // Blanked before the call, so an object reached by the parent walk is skipped by the
            // sweep over the leftovers.
            it->Reset();
            ExecuteEvents::Execute<IPointerExitHandler>(
                go, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        };
        for (GameObject* t = data.PointerEnter.Get(); t; t = ParentObject(t)) exitOnce(t);
        for (size_t i = hovered.size(); i-- > 0;)
            if (GameObject* go = hovered[i].Get()) exitOnce(go);
        if (!newEnter) {
            data.PointerEnter.Reset();
            return;
        }
    }
    // PointerEnter is read afresh here and below, since the exit handlers above may have changed
    // it.
    if (data.PointerEnter.Get() == newEnter) return;
    GameObject* oldEnter = data.PointerEnter.Get();
    GameObject* commonRoot = FindCommonRoot(oldEnter, newEnter);
    for (GameObject* t = oldEnter; t && t != commonRoot; t = ParentObject(t)) {
        // The handler may destroy t, so a Ref is tested afterwards, and the walk stops before it
        // would ask t for its parent.
        Ref<GameObject> keep(t);
        ExecuteEvents::Execute<IPointerExitHandler>(t,
                                                    [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        // Entries whose object has gone are dropped along with t.
        std::erase_if(data.Hovered, [t](const Ref<GameObject>& h) { return h.Get() == t || !h; });
        if (!keep) break;
    }
    // Set between the two walks: exit handlers still see the old target, enter handlers already
    // see the new one.
    data.PointerEnter = newEnter;
    for (GameObject* t = newEnter; t && t != commonRoot; t = ParentObject(t)) {
        Ref<GameObject> keep(t);
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        if (!keep) break;
        // Added only once the enter handler has run and t still exists, so Hovered lists objects
        // that were told of the pointer and are owed an exit.
        data.Hovered.push_back(t);
    }
}

void EventSystem::UpdateHover(PointerState& state, const RaycastResult& hit) {
    // Keeps the full hit, even one in a non-interactable group for which the hover target becomes
    // null.
    state.hover.CurrentRaycast = hit;
    HandlePointerExitAndEnter(state.hover, Target(hit));
}

// Only clears the selection and never selects the pressed object. The selection stays when the
// press resolves to the handler that is already selected.
void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
    if (selectHandler != _selected.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Press(PointerState& state, PointerEventData& data, const RaycastResult& hit) {
    data.EligibleForClick = true;
    data.Delta = {};
    data.Dragging = false;
    // Set before the handlers below, so a down or potential-drag handler can turn it off; Move
    // then begins the drag on the first move, whatever the distance.
    data.UseDragThreshold = true;
    data.PressPosition = data.Position;
    data.PressRaycast = hit;
    data.PointerEnter = state.hover.PointerEnter;
    GameObject* over = Target(hit);
    // Done before OnPointerDown, so an object that selects itself in that handler is not
    // deselected again by the same press.
    DeselectIfSelectionChanged(over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not downs still has to become PointerPress, because
    // Release compares against it to decide on a click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    double now = Time::ElapsedDouble();
    // Time runs from press to press, and LastPress is used because Release clears PointerPress.
    // Three quick presses on one object count 1, 2, 3; a slow press, another object or no object
    // starts again at 1.
    if (pressed && pressed == data.LastPress.Get() && now - data.ClickTime < DOUBLE_CLICK_SECONDS)
        ++data.ClickCount;
    else
        data.ClickCount = 1;
    data.ClickTime = now;
    data.PointerPress = pressed;
    data.LastPress = pressed;
    data.RawPointerPress = over;
    // Only a candidate: the drag begins in Move, once the pointer has gone far enough.
    data.PointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = data.PointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data, const RaycastResult&) {
    GameObject* drag = data.PointerDrag.Get();
    if (!drag) return;
    if (!data.Dragging) {
        float threshold = static_cast<float>(_dragThreshold);
        // Measured from the press position, not from the last event, and squared to avoid a root.
        // With a threshold of 10, an offset of (6, 8) gives 36 + 64 = 100 and starts the drag.
        bool farEnough = (data.PressPosition - data.Position).SqrMagnitude() >= threshold * threshold;
        if (data.UseDragThreshold && !farEnough) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after OnBeginDrag, so that handler still sees Dragging as false.
        data.Dragging = true;
    }
    // Another object took the drag: the press ends here and will not click.
    if (data.PointerPress.Get() != data.PointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.PointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.EligibleForClick = false;
        // With the press cleared, Release no longer has this object to send a second up or a click
        // to.
        data.PointerPress.Reset();
        data.RawPointerPress.Reset();
    }
    // Looked up again, since the begin-drag and up handlers may have ended the drag or destroyed
    // its object.
    if ((drag = data.PointerDrag.Get()))
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends a press in a fixed order: up, click, end of drag. A click needs the pressed object to be
// the click handler under the release point, and a cancelled release never clicks. A drag by the
// pressed object itself leaves the click eligible unless a handler clears EligibleForClick.
void EventSystem::Release(PointerState&, PointerEventData& data, const RaycastResult& hit, bool cancelled) {
    GameObject* over = Target(hit);
    GameObject* pressed = data.PointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Read again because the up handler may have destroyed the pressed object or cleared the
    // press.
    pressed = data.PointerPress.Get();
    if (!cancelled && pressed && pressed == upHandler && data.EligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    data.EligibleForClick = false;
    data.PointerPress.Reset();
    data.RawPointerPress.Reset();
    // A candidate that never passed the threshold gets no OnEndDrag. Dragging is still true while
    // the handler runs.
    if (GameObject* drag = data.PointerDrag.Get(); drag && data.Dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.Dragging = false;
    data.PointerDrag.Reset();
}

// What every phase of one pointer event needs: whose it is, where it hit, how far it moved.
struct EventSystem::PointerContext {
    // Refers to the caller's event, so a context must not outlive the ProcessPointer call that
    // built it.
    const PointerEvent& Raw;
    int Id;
    bool Touch;
    int Button;
    Vector2 Delta;
    RaycastResult Hit;

    void Fill(PointerEventData& d) const {
        d.PointerId = Id;
        d.Position = Raw.Position;
        d.Delta = Delta;
        d.CurrentRaycast = Hit;
        // Zeroed for each event; PointerScroll puts the real value in afterwards.
        d.ScrollDelta = {};
        d.Used = false;
    }
    // Each mouse button's events carry that button's pointer id.
    void FillButton(PointerEventData& d, int button) const {
        Fill(d);
        if (!Touch) d.PointerId = MousePointerId(static_cast<MouseButton>(button));
    }
};

void EventSystem::ProcessPointer(const PointerEvent& ev) {
    if (ev.PointerId == PointerEvent::NONE_ID) {
        Log::Warning("EventSystem :: ProcessPointer :: an event without a pointer was ignored");
        return;
    }
    const bool touch = ev.PointerId >= 0;
    // Negative ids other than NONE_ID share one mouse state, so the mouse buttons have a single
    // hover and position between them.
    const int id = touch ? ev.PointerId : PointerEvent::MOUSE_ID;
    if (touch && ev.Phase != PointerPhase::DOWN && !FindState(id)) return;  // a finger we never saw go down
    // Indexes the three-entry button arrays, so a value outside 0 to 2 is pulled to the nearest
    // end.
    const int button = std::clamp(static_cast<int>(ev.Button), 0, 2);
    PointerState& state = StateFor(id);
    // A new pointer has no earlier position, so its first event reports no movement: first (300,
    // 200) gives zero, then (310, 205) gives (10, 5).
    const Vector2 delta = state.known ? ev.Position - state.position : Vector2{};
    state.position = ev.Position;
    state.known = true;
    // The raycast runs once, before any handler, and the phases share its result.
    const PointerContext pointer{ev, id, touch, button, delta, Cast(ev.Position)};
    switch (ev.Phase) {
        case PointerPhase::DOWN:
            PointerDown(state, pointer);
            break;
        case PointerPhase::MOVE:
            PointerMove(state, pointer);
            break;
        case PointerPhase::UP:
            PointerUp(state, pointer);
            break;
        case PointerPhase::SCROLL:
            PointerScroll(state, pointer);
            break;
        case PointerPhase::CANCEL:
            PointerCancel(pointer);
            break;
    }
}

// Handlers may end a pointer's state (by feeding events of their own), so each step looks it up again.

void EventSystem::PointerDown(PointerState& state, const PointerContext& pointer) {
    pointer.Fill(state.hover);
    // Hover comes first, so objects are entered before they are pressed and Press copies an
    // up-to-date PointerEnter.
    UpdateHover(state, pointer.Hit);
    PointerState* st = FindState(pointer.Id);
    if (!st) return;
    const int b = pointer.Button;
    PointerEventData& data = st->buttons[b];
    if (st->pressed[b]) Release(*st, data, pointer.Hit, true);  // a down without its up: end the old press
    // Filled after the old press has ended, so that press is released with its own last position,
    // not the new one.
    pointer.FillButton(data, b);
    data.Button = pointer.Raw.Button;
    // Set before the handlers run, so GetPointerData already returns this button's data and an up
    // fed by a handler can end the press.
    st->pressed[b] = true;
    Press(*st, data, pointer.Hit);
}

void EventSystem::PointerMove(PointerState& state, const PointerContext& pointer) {
    pointer.Fill(state.hover);
    UpdateHover(state, pointer.Hit);
    for (int i = 0; i < 3; ++i) {
        PointerState* st = FindState(pointer.Id);
        if (!st) return;
        // Each held button follows its own drag, so two buttons held together are moved
        // separately.
        if (!st->pressed[i]) continue;
        pointer.FillButton(st->buttons[i], i);
        Move(st->buttons[i], pointer.Hit);
    }
}

void EventSystem::PointerUp(PointerState& state, const PointerContext& pointer) {
    const int b = pointer.Button;
    if (state.pressed[b]) {
        PointerEventData& data = state.buttons[b];
        pointer.FillButton(data, b);
        // Cleared before the handlers run, so an up or cancel fed from inside them does not
        // release this press again.
        state.pressed[b] = false;
        Release(state, data, pointer.Hit, false);
    }
    PointerState* st = FindState(pointer.Id);
    if (!st) return;
    pointer.Fill(st->hover);
    if (pointer.Touch) {
        // A lifted finger hovers nothing.
        UpdateHover(*st, RaycastResult{});
        // Comes after the hover update, which needs the state to send the exit calls.
        ForgetPointer(pointer.Id);
    } else {
        // Handlers may have hidden or moved things: aim again.
        UpdateHover(*st, Cast(pointer.Raw.Position));
    }
}

void EventSystem::PointerScroll(PointerState& state, const PointerContext& pointer) {
    pointer.Fill(state.hover);
    UpdateHover(state, pointer.Hit);
    PointerState* st = FindState(pointer.Id);
    if (!st) return;
    // Set after the hover update, so enter and exit handlers see no scroll amount.
    st->hover.ScrollDelta = pointer.Raw.ScrollDelta;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(Target(pointer.Hit),
                                                    [&](IScrollHandler& h) { h.OnScroll(st->hover); });
}

void EventSystem::PointerCancel(const PointerContext& pointer) {
    for (int i = 0; i < 3; ++i) {
        PointerState* st = FindState(pointer.Id);
        if (!st) return;
        if (!st->pressed[i]) continue;
        st->pressed[i] = false;
        pointer.FillButton(st->buttons[i], i);
        // Handlers get their up and end-of-drag calls, but no click.
        Release(*st, st->buttons[i], pointer.Hit, true);
    }
    PointerState* st = FindState(pointer.Id);
    if (!st) return;
    // The mouse keeps its state and position, so the next BeginFrame can hover whatever lies under
    // it again.
    UpdateHover(*st, RaycastResult{});
    if (pointer.Touch) ForgetPointer(pointer.Id);
}

void EventSystem::ForgetPointer(int pointerId) {
    std::erase_if(_pointers,
                  [pointerId](const std::unique_ptr<PointerState>& s) { return s->id == pointerId; });
}

void EventSystem::FeedFromInput() {
    InputSystem* input = Engine::Current().FindSystem<InputSystem>();
    if (!input) return;
    for (size_t i = 0; i < input->Touches().size(); ++i) {
        const Touch& t = input->Touches()[i];
        PointerEvent e;
        e.PointerId = t.FingerId;
        e.Position = t.Position;
        switch (t.Phase) {
            case TouchPhase::BEGAN:
                e.Phase = PointerPhase::DOWN;
                break;
            case TouchPhase::MOVED:
                e.Phase = PointerPhase::MOVE;
                break;
            case TouchPhase::ENDED:
                e.Phase = PointerPhase::UP;
                break;
            case TouchPhase::CANCELED:
                e.Phase = PointerPhase::CANCEL;
                break;
            case TouchPhase::STATIONARY:
                // A resting finger sends no event; BeginFrame still aims it again.
                continue;
        }
        ProcessPointer(e);
    }

    Vector2 mouse = input->MousePosition();
    // Counts only until the mouse has been seen: a first click at the default position still makes
    // it known and sends the MOVE that sets its hover.
    bool buttonEvent = false;
    for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b)
        buttonEvent = buttonEvent || input->GetMouseButtonDown(static_cast<MouseButton>(b)) ||
                      input->GetMouseButtonUp(static_cast<MouseButton>(b));
    // A mouse that never moved or clicked is not there (phones, tests that drive touches).
    if ((_inputMouseSeen && mouse != _inputMouse) ||
        (!_inputMouseSeen && (buttonEvent || mouse != Vector2{}))) {
        _inputMouseSeen = true;
        ProcessPointer({PointerEvent::MOUSE_ID, mouse, PointerPhase::MOVE});
    }
    // Stored every frame, and after the MOVE. Moves go out before buttons, so a drag reaches the
    // release position before its up arrives.
    _inputMouse = mouse;
    for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b) {
        auto button = static_cast<MouseButton>(b);
        if (input->GetMouseButtonDown(button))
            ProcessPointer(
                {PointerEvent::MOUSE_ID, mouse, PointerPhase::DOWN, static_cast<PointerButton>(b)});
        // Checked after the down, so a press and release within one frame arrive in that order and
        // can make a click.
        if (input->GetMouseButtonUp(button))
            ProcessPointer({PointerEvent::MOUSE_ID, mouse, PointerPhase::UP, static_cast<PointerButton>(b)});
    }
    if (input->MouseScrollDelta() != Vector2{}) {
        PointerEvent wheel{PointerEvent::MOUSE_ID, mouse, PointerPhase::SCROLL};
        wheel.ScrollDelta = input->MouseScrollDelta();
        ProcessPointer(wheel);
    }

    if (WantsTextInput()) {
        // Characters go before the keys, so a letter and Return in the same frame reach the
        // handler as text first, then submit. The keys follow in table order, not in the order
        // they were pressed.
        if (!input->TextInput().empty()) ProcessText(input->TextInput());
        struct KeyMap {
            KeyCode key;
            TextKey text;
        };
        static constexpr KeyMap KEYS[] = {
            {KeyCode::BACKSPACE, TextKey::BACKSPACE}, {KeyCode::DELETE, TextKey::DELETE},
            {KeyCode::LEFT_ARROW, TextKey::LEFT},     {KeyCode::RIGHT_ARROW, TextKey::RIGHT},
            {KeyCode::HOME, TextKey::HOME},           {KeyCode::END, TextKey::END},
            {KeyCode::RETURN, TextKey::SUBMIT},       {KeyCode::KEYPAD_ENTER, TextKey::SUBMIT},
            {KeyCode::ESCAPE, TextKey::CANCEL}};
        for (const KeyMap& k : KEYS)
            if (input->GetKeyDown(k.key)) ProcessTextKey(k.text);
    }
    // Asked again, because the text and keys just delivered may have changed the selection.
    // Running every frame also switches text input off once nothing wants it.
    input->SetTextInputActive(WantsTextInput());
}

void EventSystem::BeginFrame() {
    FeedFromInput();
    // Walks by index and rereads the size, since hover handlers may add or remove pointers.
    for (size_t i = 0; i < _pointers.size(); ++i) {
        PointerState& st = *_pointers[i];
        if (!st.known) continue;
        RaycastResult hit = Cast(st.position);
        GameObject* target = Target(hit);
        // An unchanged target needs no work. A null target with entries left in Hovered does: when
        // the hovered object is destroyed, its ancestors still wait for their exit calls.
        if (target == st.hover.PointerEnter.Get() && (target || st.hover.Hovered.empty())) continue;
        UpdateHover(st, hit);
    }
}

// Null clears the selection. The old object hears OnDeselect while it is still the selected one,
// and the new one hears OnSelect once it is. A change requested from inside either handler is
// dropped with a warning.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (_selecting) {
        Log::Warning("EventSystem :: SetSelectedGameObject :: ignored while a selection change is running");
        return;
    }
    if (object == _selected.Get()) return;
    _selecting = true;
    GameObject* old = _selected.Get();
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    _selected = object;
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    _selecting = false;
}

bool EventSystem::WantsTextInput() const {
    return ExecuteEvents::CanHandle<ITextInputHandler>(_selected.Get());
}

void EventSystem::ProcessText(std::string_view utf8) {
    ExecuteEvents::Execute<ITextInputHandler>(_selected.Get(),
                                              [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::ProcessTextKey(TextKey key) {
    ExecuteEvents::Execute<ITextInputHandler>(_selected.Get(),
                                              [&](ITextInputHandler& h) { h.OnTextKey(key); });
}

// False for an unknown pointer, which includes a lifted finger, and also over a non-interactable
// group, since such hits never become the hover target.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerState* st = FindState(pointerId);
    return st && st->hover.PointerEnter;
}

Vector2 EventSystem::PointerPosition(int pointerId) const {
    const PointerState* st = FindState(pointerId);
    return st ? st->position : Vector2{};
}

// Gives the press data while that button is held, otherwise the hover data, and null for an
// unknown pointer. The result points into the pointer's state, so it must not be kept past the
// lifting or cancelling of a finger.
const PointerEventData* EventSystem::GetPointerData(int pointerId, PointerButton button) const {
    const PointerState* st = FindState(pointerId);
    if (!st) return nullptr;
    int b = std::clamp(static_cast<int>(button), 0, 2);
    return st->pressed[b] ? &st->buttons[b] : &st->hover;
}

}  // namespace nimbrel
