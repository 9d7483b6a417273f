/*
 * Drives the event system with pointer events at fixed screen points and compares the exact order
 * in which handlers are called. Recorder components on different objects write to one shared log,
 * so a test can check order across objects as well as for one widget. Most tests inject events
 * through the fixture's Pointer helper, while the last feeds simulated devices through the input
 * system and lets frames deliver them. Hover, press and drag state carries over from one event to
 * the next, so the order of the calls within a test matters, and clearing the log does not reset
 * that state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

// Logs every pointer event it receives as "<object>:<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log is borrowed and may be shared by several recorders. With drags false, drag events
    // are still received and lastPointer and lastDrag still updated, but nothing is logged for
    // them.
    explicit Recorder(std::vector<std::string>* log, bool drags = true) : _log(log), _drags(drags) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData& d) override {
        Add(d.Button == PointerButton::RIGHT ? "down(right)" : "down");
        lastPointer = d.PointerId;
    }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData& d) override {
        Add(d.Button == PointerButton::RIGHT ? "click(right)" : "click");
        // Deactivates the object while its click is still being delivered, which tests that the
        // event system copes with a target vanishing in the middle of a release.
        if (hideOnClick) GetGameObject()->SetActive(false);
    }
    void OnBeginDrag(PointerEventData& d) override {
        if (_drags) Add("begindrag");
        lastPointer = d.PointerId;
    }
    void OnDrag(PointerEventData& d) override {
        if (_drags) Add("drag");
        lastDrag = d.Position;
    }
    void OnEndDrag(PointerEventData&) override {
        if (_drags) Add("enddrag");
    }
    bool hideOnClick = false;
    // The start value differs from the finger ids 0 and 1, so a press that never arrives cannot
    // pass for one of them.
    int lastPointer = -100;
    Vector2 lastDrag;

private:
    void Add(const char* what) { _log->push_back(GetGameObject()->Name() + ":" + what); }
    std::vector<std::string>* _log;
    bool _drags;
};

// Lays out one panel with two buttons side by side, the left one carrying a label. The panel
// covers x 800 to 1600 and y 340 to 740, Button x 900 to 1100 and Other x 1300 to 1500, both y 490
// to 590. Objects without a recorder still take part in hit testing.
class EventRouting : public UITest {
protected:
    void SetUp() override {
        // The base fixture has to run first, since the images below are placed under its canvas
        // root.
        UITest::SetUp();
        // Screen 2400 x 1080, scale 1; the canvas centre is (1200, 540).
        panel = MakeImage("Panel", Root(), {800, 400});
        button = MakeImage("Button", panel->GetTransform(), {200, 100}, {-200, 0});
        label = MakeImage("Label", button->GetTransform(), {100, 50});
        other = MakeImage("Other", panel->GetTransform(), {200, 100}, {200, 0});
    }
    // Attaches a recorder writing to the fixture's log. The label gets none in these tests, so its
    // events show up on the nearest ancestor that handles them.
    Recorder* Record(Image* image) { return image->GetGameObject()->AddComponent<Recorder>(&log); }
    // BUTTON and LABEL are the same point because the label is centred on its button. A ray there
    // hits the label first, and the button is reached through it.
    static constexpr Vector2 BUTTON{1000, 540};
    static constexpr Vector2 LABEL{1000, 540};
    // The label ends at (1050, 565) and the button at (1100, 590), so this point lies between the
    // two.
    static constexpr Vector2 BUTTON_EDGE{1080, 580};  // on the button, off the label
    static constexpr Vector2 OTHER{1400, 540};
    // Above both buttons, which end at y 590, but still below the panel's top edge at 740.
    static constexpr Vector2 PANEL_ONLY{1200, 700};
    static constexpr Vector2 NOWHERE{100, 100};

    std::vector<std::string> log;
    Image* panel = nullptr;
    Image* button = nullptr;
    Image* label = nullptr;
    Image* other = nullptr;
};

TEST_F(EventRouting, MouseClickSequenceAndHierarchicalEnterExit) {
    Record(panel);
    Record(button);
    Pointer(PointerPhase::MOVE, PANEL_ONLY);
    // The panel is an ancestor of the button, so it stays entered and logs no exit here.
    Pointer(PointerPhase::MOVE, LABEL);        // into the button through its label
    Pointer(PointerPhase::MOVE, BUTTON_EDGE);  // label -> button: no exit from the button
    Pointer(PointerPhase::DOWN, BUTTON_EDGE);
    Pointer(PointerPhase::UP, BUTTON_EDGE);
    // Leaving both at once reports the exits from the inside out, Button before Panel.
    Pointer(PointerPhase::MOVE, NOWHERE);
    std::vector<std::string> expected{"Panel:enter",  "Button:enter", "Button:down", "Button:up",
                                      "Button:click", "Button:exit",  "Panel:exit"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventRouting, UpGoesToThePressedObjectAndReleaseElsewhereDoesNotClick) {
    Record(button);
    Record(other);
    Pointer(PointerPhase::DOWN, BUTTON);
    // One move does three things in order: it updates the hover, starts the drag and delivers the
    // first drag event. The drag belongs to the pressed Button even though the pointer is now over
    // Other.
    Pointer(PointerPhase::MOVE, OTHER);
    Pointer(PointerPhase::UP, OTHER);
    // Other gets an enter but no up, because the release goes to the object that took the press,
    // and the drag ends after it.
    std::vector<std::string> reordered{"Button:enter",     "Button:down", "Button:exit", "Other:enter",
                                       "Button:begindrag", "Button:drag", "Button:up",   "Button:enddrag"};
    EXPECT_EQ(log, reordered);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Button:click"), 0);
}

TEST_F(EventRouting, DragBelowTheThresholdStillClicks) {
    Record(button);
    EventSystem::Current().SetPixelDragThreshold(10);
    Pointer(PointerPhase::DOWN, BUTTON);
    // The distance is the root of 6 * 6 + 6 * 6, about 8.5, which stays under 10. No drag begins,
    // so the press remains a candidate for a click.
    Pointer(PointerPhase::MOVE, BUTTON + Vector2(6, 6));  // 8.5 px
    Pointer(PointerPhase::UP, BUTTON + Vector2(6, 6));
    std::vector<std::string> expected{"Button:enter", "Button:down", "Button:up", "Button:click"};
    EXPECT_EQ(log, expected);
}

// A parent that takes the drag (a scroll view) ends the child's press: up at once, and no click.
TEST_F(EventRouting, DragTakenByAnotherObjectCancelsTheClick) {
    // Has no drag interfaces, so the search for a drag handler moves on from the button to its
    // parent.
    class ClickOnly : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
    public:
        explicit ClickOnly(std::vector<std::string>* log) : _log(log) {}
        void OnPointerDown(PointerEventData&) override { _log->push_back("down"); }
        void OnPointerUp(PointerEventData&) override { _log->push_back("up"); }
        void OnPointerClick(PointerEventData&) override { _log->push_back("click"); }
        std::vector<std::string>* _log;
    };
    // Sits on the panel and takes the drag that the button cannot handle.
    class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    public:
        explicit Dragger(std::vector<std::string>* log) : _log(log) {}
        void OnBeginDrag(PointerEventData&) override { _log->push_back("panel begindrag"); }
        void OnDrag(PointerEventData&) override { _log->push_back("panel drag"); }
        void OnEndDrag(PointerEventData&) override { _log->push_back("panel enddrag"); }
        std::vector<std::string>* _log;
    };
    button->GetGameObject()->AddComponent<ClickOnly>(&log);
    panel->GetGameObject()->AddComponent<Dragger>(&log);
    Pointer(PointerPhase::DOWN, BUTTON);
    // 40 pixels up is still on the button, whose top edge is 50 above its centre. The missing
    // click is therefore due to the drag and not to leaving the button.
    Pointer(PointerPhase::MOVE, BUTTON + Vector2(0, 40));
    Pointer(PointerPhase::UP, BUTTON + Vector2(0, 40));
    // The up falls between begindrag and the first drag, so it is sent during the move. The real
    // release then brings just the panel's enddrag.
    std::vector<std::string> expected{"down", "panel begindrag", "up", "panel drag", "panel enddrag"};
    EXPECT_EQ(log, expected);
}

// Touch: press brings enter and down; release brings up, click and exit in one go. A widget that hides itself
// in its own click gets no exit (it is inactive) and the system carries on.
TEST_F(EventRouting, TouchTapAndAWidgetHiddenDuringItsOwnClick) {
    Recorder* b = Record(button);
    Record(other);
    Pointer(PointerPhase::DOWN, BUTTON, 0);
    Pointer(PointerPhase::UP, BUTTON, 0);
    // A lifted finger hovers over nothing, so the exit comes with the release. A mouse would
    // remain on the button, as the last part of this test shows.
    std::vector<std::string> tap{"Button:enter", "Button:down", "Button:up", "Button:click", "Button:exit"};
    EXPECT_EQ(log, tap);

    log.clear();
    b->hideOnClick = true;
    Pointer(PointerPhase::DOWN, BUTTON, 0);
    Pointer(PointerPhase::UP, BUTTON, 0);
    std::vector<std::string> hidden{"Button:enter", "Button:down", "Button:up", "Button:click"};
    EXPECT_EQ(log, hidden);
    EXPECT_FALSE(button->GetGameObject()->ActiveSelf());

    log.clear();
    Frames(1);
    // A full tap on another widget shows that no press or hover state from the hidden button is
    // left behind for this finger.
    Pointer(PointerPhase::DOWN, OTHER, 0);
    Pointer(PointerPhase::UP, OTHER, 0);
    std::vector<std::string> next{"Other:enter", "Other:down", "Other:up", "Other:click", "Other:exit"};
    EXPECT_EQ(log, next);

    // With the mouse, the hidden button is left without an exit and the next hit enters normally.
    log.clear();
    // hideOnClick is still set, so the button hides itself again during the mouse click below.
    button->GetGameObject()->SetActive(true);
    Pointer(PointerPhase::MOVE, BUTTON);
    Pointer(PointerPhase::DOWN, BUTTON);
    Pointer(PointerPhase::UP, BUTTON);
    Pointer(PointerPhase::MOVE, OTHER);
    std::vector<std::string> mouse{"Button:enter", "Button:down", "Button:up", "Button:click", "Other:enter"};
    EXPECT_EQ(log, mouse);
}

TEST_F(EventRouting, TwoFingersDragTwoObjectsAtOnce) {
    Recorder* left = Record(button);
    Recorder* right = Record(other);
    // Each finger id has its own press and drag state, so the second press must not disturb the
    // first.
    Pointer(PointerPhase::DOWN, BUTTON, 0);
    Pointer(PointerPhase::DOWN, OTHER, 1);
    Pointer(PointerPhase::MOVE, BUTTON + Vector2(-50, 0), 0);
    // This takes the finger to y 840, outside both Other and the panel, yet the drag must go on
    // reaching Other.
    Pointer(PointerPhase::MOVE, OTHER + Vector2(0, 300), 1);
    // The handlers receive absolute screen positions, not distances from the press.
    EXPECT_EQ(left->lastDrag, BUTTON + Vector2(-50, 0));
    EXPECT_EQ(right->lastDrag, OTHER + Vector2(0, 300));
    EXPECT_EQ(left->lastPointer, 0);
    EXPECT_EQ(right->lastPointer, 1);
    Pointer(PointerPhase::UP, BUTTON + Vector2(-50, 0), 0);
    Pointer(PointerPhase::UP, OTHER + Vector2(0, 300), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Button:enddrag"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Other:enddrag"), 1);
    // The exit was sent when the finger moved off Other, and the release must not send a second
    // one.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Other:exit"), 1);
}

TEST_F(EventRouting, ButtonIdentityReachesHandlers) {
    Recorder* r = Record(button);
    Pointer(PointerPhase::DOWN, BUTTON, PointerEvent::MOUSE_ID, PointerButton::RIGHT);
    EXPECT_EQ(r->lastPointer, POINTER_ID_MOUSE_RIGHT);  // the input module's id of the right button
    Pointer(PointerPhase::UP, BUTTON, PointerEvent::MOUSE_ID, PointerButton::RIGHT);
    // The up has no suffix because the recorder does not look at the button there. A right press
    // and release also produce a click, so handlers have to check the button themselves.
    std::vector<std::string> expected{"Button:enter", "Button:down(right)", "Button:up",
                                      "Button:click(right)"};
    EXPECT_EQ(log, expected);
}

// Canvas order decides who is on top; a group that does not block rays lets them through, a non-interactable
// one stops them without delivering anything.
TEST_F(EventRouting, CanvasOrderAndCanvasGroups) {
    Record(button);
    GameObject* overlayObject = GameObject::CreateWith<RectTransform>("Overlay");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    overlay->SetSortOrder(10);
    // Covers the whole 2400 x 1080 screen, so a ray at any of the test points meets it before the
    // button.
    Image* cover = MakeImage("Cover", overlayObject->GetTransform(), {2400, 1080});
    Record(cover);

    Pointer(PointerPhase::DOWN, BUTTON);
    Pointer(PointerPhase::UP, BUTTON);
    EXPECT_EQ(log.front(), "Cover:enter");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cover:click"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Button:click"), 0);

    log.clear();
    auto* group = cover->GetGameObject()->AddComponent<CanvasGroup>();
    // The cover stays visible and active but is left out of hit testing.
    group->SetBlocksRaycasts(false);
    Pointer(PointerPhase::MOVE, BUTTON + Vector2(1, 0));
    Pointer(PointerPhase::DOWN, BUTTON + Vector2(1, 0));
    Pointer(PointerPhase::UP, BUTTON + Vector2(1, 0));
    // The mouse was still over the cover from the first click, so its exit comes before the button
    // is entered.
    std::vector<std::string> through{"Cover:exit", "Button:enter", "Button:down", "Button:up",
                                     "Button:click"};
    EXPECT_EQ(log, through);

    log.clear();
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    Pointer(PointerPhase::MOVE, BUTTON);
    Pointer(PointerPhase::DOWN, BUTTON);
    Pointer(PointerPhase::UP, BUTTON);
    // The button is left because the cover is hit again, but the cover itself gets no enter, down
    // or click while its group is not interactable.
    std::vector<std::string> blocked{"Button:exit"};
    EXPECT_EQ(log, blocked);

    log.clear();
    // A disabled canvas no longer takes rays, even with its objects active and its sort order the
    // highest.
    overlay->SetEnabled(false);
    Pointer(PointerPhase::DOWN, BUTTON);
    Pointer(PointerPhase::UP, BUTTON);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Button:click"), 1);
}

TEST_F(EventRouting, RaycastTargetFlagAndStationaryPointerSeesUiAppear) {
    Record(button);
    // Turning off the button alone would not be enough, since the label above it would still be
    // hit.
    label->SetRaycastTarget(false);
    button->SetRaycastTarget(false);
    RaycastResult hit;
    ASSERT_TRUE(EventSystem::Current().Raycast(LABEL, hit));
    EXPECT_EQ(hit.Object.Get(), panel->GetGameObject());

    button->SetRaycastTarget(true);
    // Parks the mouse where nothing is hit. The pointer is not moved again in this test.
    Pointer(PointerPhase::MOVE, NOWHERE);
    GameObject* popup =
        MakeImage("Popup", Root(), {200, 200}, {-1100, -440})->GetGameObject();  // centre (100, 100)
    // Hidden before the first frame runs, so the empty log below shows that an inactive object is
    // not hit.
    popup->SetActive(false);
    Record(popup->GetComponent<Image>());
    Frames(1);
    EXPECT_TRUE(log.empty());
    popup->SetActive(true);
    // The frame itself tests the resting pointer again, so the popup is entered without a mouse
    // event.
    Frames(1);
    std::vector<std::string> expected{"Popup:enter"};
    EXPECT_EQ(log, expected);
}

// With the engine's input module running, the frame's mouse, touches and typed text reach the UI by
// themselves.
TEST_F(EventRouting, InputModuleFeedsTheEventSystem) {
    InputSystem& input = engine().GetSystem<InputSystem>();
    Recorder* b = Record(button);
    Recorder* o = Record(other);
    input.SimulateMouseMove(BUTTON);
    // Simulated input waits in the input system, and running a frame passes it on to the UI.
    Frames(1);
    input.SimulateMouseButton(MouseButton::LEFT, true, BUTTON);
    Frames(1);
    EXPECT_EQ(b->lastPointer, POINTER_ID_MOUSE_LEFT);
    // The mouse release and the new touch share one frame. The expected log has the touch's enter
    // and down ahead of the button's up and click, so touches are handled before the mouse.
    input.SimulateMouseButton(MouseButton::LEFT, false, BUTTON);
    input.SimulateTouch(77, TouchPhase::BEGAN, OTHER);
    Frames(1);
    // The device's finger 77 reaches handlers as pointer 0, so they must not expect the raw touch
    // id.
    EXPECT_EQ(o->lastPointer, 0);  // the first finger
    input.SimulateTouch(77, TouchPhase::ENDED, OTHER);
    Frames(1);
    std::vector<std::string> expected{"Button:enter", "Button:down", "Other:enter", "Other:down", "Button:up",
                                      "Button:click", "Other:up",    "Other:click", "Other:exit"};
    EXPECT_EQ(log, expected);

    RectTransform* box = MakeRect("Input", Root(), {300, 60}, {0, -300});  // centre (1200, 240)
    box->GetGameObject()->AddComponent<Image>();
    auto* field = box->GetGameObject()->AddComponent<InputField>();
    field->SetTextComponent(MakeRect("Text", box, {280, 50})->GetGameObject()->AddComponent<Text>());
    // Focuses the field without a click, so that the typed text has somewhere to go.
    field->Select();
    input.SimulateText("0.8");
    Frames(1);
    EXPECT_TRUE(input.TextInputActive());
    // Removes the 8 and leaves "0." for the next text to extend.
    input.SimulateKey(KeyCode::BACKSPACE, true);
    Frames(1);
    input.SimulateKey(KeyCode::BACKSPACE, false);
    input.SimulateText("75");
    // Text and Return arrive in the same frame, so the text has to be applied first. If Return
    // ended the editing earlier, the field would stay at "0.".
    input.SimulateKey(KeyCode::RETURN, true);
    Frames(1);
    EXPECT_EQ(field->GetText(), "0.75");
    // Return both drops the focus and turns text input off again.
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(input.TextInputActive());
}

}  // namespace
}  // namespace nimbrel::testing
