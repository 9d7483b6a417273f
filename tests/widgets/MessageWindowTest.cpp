/*
 * Drives the message window service frame by frame and checks when a request opens, waits or goes
 * back to the queue. A request passes through a show delay, and then opens only if the service is
 * enabled, no screen fade is running and the current screen allows windows; otherwise it is queued
 * until a closing window, the end of a fade or the service's return releases it. Closing waits for
 * the click animation. The tests therefore count in steps of 0.1 s, and the fixture keeps one
 * menu, one manager and one window that they all share.
 */
#include <gtest/gtest.h>

#include "core/MenuUIManager.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/WidgetFixture.h"

namespace nimbrel::testing {
namespace {

// 0.1 s frames: the 0.25 s show delay and the 0.25 s click animation each end in the third frame.
constexpr float DT = 0.1f;
constexpr int DELAY_FRAMES = 3;

using Params = std::shared_ptr<MessageWindowParams>;

class MessageWindowTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        menu = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
        manager = WidgetContent::CreateMessageWindowRig();
        window = manager->DefaultMessageWindow();
        screen = MakeRect("Screen", Root(), {2400, 1080});
        screenGroup = screen->GetGameObject()->AddComponent<CanvasGroup>();
        // Both events are static, so the fixture's address is the key that TearDown uses to remove
        // the handlers.
        MessageWindowManager::OnMessageWindowShown.Add(this, [this] { log.push_back("shown"); });
        MessageWindowManager::OnMessageWindowClosed.Add(
            this, [this] { log.push_back("closed, queued " + std::to_string(manager->QueuedCount())); });
        Frames(1, DT);
    }
    // The handlers use the fixture and its manager, so they go before the base class cleans up.
    void TearDown() override {
        MessageWindowManager::OnMessageWindowShown.Remove(this);
        MessageWindowManager::OnMessageWindowClosed.Remove(this);
        WidgetTest::TearDown();
    }

    void Step(int frames = 1) { Frames(frames, DT); }
    // A state change with no screen fade (as for a state without a canvas).
    void Enter(MenuUIState state) { menu->ChangeMenuUIState(state); }
    // A state change whose screen fades in over 0.25 s, as the canvas listener runs it.
    void Transition(MenuUIState state) {
        // The state changes before the fade starts, so the new screen already counts while the
        // fade is still running.
        menu->ChangeMenuUIState(state);
        menu->TransitionIn(screen, screenGroup, state);
    }

    Params Request(const std::string& message, std::function<void()> action = {}) {
        auto builder = MessageWindowParams::Warning(message);
        // An empty action is not wrapped: the lambda around it would count as a handler and throw
        // when the button is pressed.
        if (action) builder.SetFirstNButtonAction([action](NimbrelUIBase*) { action(); });
        return builder.Build();
    }
    // Searches inactive children too, so it can return the text of a closed window. Check Open()
    // first. Without a matching child the result is empty.
    std::string ShownMessage() const {
        for (Text* t : window->GetGameObject()->GetComponentsInChildren<Text>(true))
            if (t->GetGameObject()->Name() == "Message") return t->GetText();
        return {};
    }
    // The manager's state and the window object must agree; either one alone could be out of step.
    bool Open() const { return manager->IsMessageWindowOpened() && window->GetGameObject()->ActiveSelf(); }
    // Only starts the click. The action and the closing come when its animation ends, DELAY_FRAMES
    // steps later.
    void Dismiss() { window->FirstNButton()->Click(); }

    MenuUIManager* menu = nullptr;
    MessageWindowManager* manager = nullptr;
    MessageWindow* window = nullptr;
    RectTransform* screen = nullptr;
    CanvasGroup* screenGroup = nullptr;
    std::vector<std::string> log;
};

// Two requests made in one frame never share the window: the second one's delay starts only when
// the first has closed.
TEST_F(MessageWindowTest, RequestsOfOneFrameOpenOneAtATime) {
    Enter(MenuUIState::MAIN_MENU_SCREEN);
    std::vector<std::string> actions;
    manager->Show(
        Request("First", [&] { actions.push_back("first action, open " + std::to_string(Open())); }));
    manager->Show(Request("Second"));
    // At 0.2 s the 0.25 s delay is still running; the next step, at 0.3 s, opens the window.
    Step(DELAY_FRAMES - 1);
    EXPECT_FALSE(Open());
    Step();
    ASSERT_TRUE(Open());
    EXPECT_EQ(ShownMessage(), "First");
    EXPECT_EQ(manager->QueuedCount(), 1u);

    WidgetEvents dismiss(window->FirstNButton());
    Dismiss();
    EXPECT_EQ(dismiss.Count("Click"), 1) << "the press is reported at once";
    Step(DELAY_FRAMES - 1);
    EXPECT_TRUE(Open());
    Step();
    EXPECT_FALSE(Open());
    // The action ran first, while the window was still open; the closing was announced before the next
    // request was taken from the queue.
    EXPECT_EQ(actions, (std::vector<std::string>{"first action, open 1"}));
    // One entry for each event so far; the 1 is the second request, still queued when the closing
    // is announced.
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "closed, queued 1"}));

    // A full new delay, so the second window opens 0.3 s after the first one closed.
    Step(DELAY_FRAMES - 1);
    EXPECT_FALSE(Open());
    Step();
    ASSERT_TRUE(Open());
    EXPECT_EQ(ShownMessage(), "Second");
}

TEST_F(MessageWindowTest, DelayEndingDuringATransitionWaitsForItsEnd) {
    Enter(MenuUIState::MAIN_MENU_SCREEN);
    manager->Show(Request("During fade"));
    Step();
    Transition(MenuUIState::SETTING_MENU_SCREEN);  // fades until 0.4 s after the request
    // At 0.3 s the delay is over but the fade is not, so the request goes to the queue instead of
    // opening.
    Step(2);
    EXPECT_FALSE(Open());
    EXPECT_EQ(manager->QueuedCount(), 1u);
    Step();  // the fade ends and releases the request
    EXPECT_FALSE(menu->IsTransitionInProgress());
    // Released is not yet open: the request has left the queue and goes through its delay again,
    // opening at 0.7 s.
    EXPECT_EQ(manager->QueuedCount(), 0u);
    Step(DELAY_FRAMES - 1);
    EXPECT_FALSE(Open());
    Step();
    EXPECT_TRUE(Open());
}

// A delayed show the service is disabled in, and a request made while it is disabled, wait for its return;
// then they open one after the other in the order they were made.
TEST_F(MessageWindowTest, RequestsSurviveADisabledService) {
    Enter(MenuUIState::MAIN_MENU_SCREEN);
    manager->Show(Request("Delayed"));
    // One step into the delay, so the service is switched off before the request can open.
    Step();
    manager->SetEnabled(false);
    manager->Show(Request("While off"));
    Step(10);
    EXPECT_FALSE(Open());
    // The interrupted request is put back in the queue and not lost, and it keeps its place ahead
    // of the later one.
    EXPECT_EQ(manager->QueuedCount(), 2u);

    manager->SetEnabled(true);
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        // The first pass waits for the delay after the service returns, the second for the delay
        // after the first window closes.
        Step(DELAY_FRAMES);
        ASSERT_TRUE(Open()) << i;
        shown.push_back(ShownMessage());
        Dismiss();
        Step(DELAY_FRAMES);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Delayed", "While off"}));
    EXPECT_FALSE(Open());
    EXPECT_EQ(manager->QueuedCount(), 0u);
}

TEST_F(MessageWindowTest, SplashAndLoadingScreensHoldRequestsUntilATransitionLeavesThem) {
    for (MenuUIState held : {MenuUIState::START_SPLASH_SCREEN, MenuUIState::LOADING_SCENE_SCREEN}) {
        SCOPED_TRACE(static_cast<int>(held));
        // The menu starts on the splash, so the first pass needs no transition; the second comes
        // from the main menu.
        if (held != menu->CurrentMenuUIState()) Transition(held);
        // Lets the fade end, so that the screen itself is what holds the request.
        Step(5);
        manager->Show(Request("Held"));
        Step(10);
        EXPECT_FALSE(Open());
        EXPECT_EQ(manager->QueuedCount(), 1u);

        Transition(MenuUIState::MAIN_MENU_SCREEN);
        Step(DELAY_FRAMES);  // the fade
        EXPECT_EQ(manager->QueuedCount(), 0u);
        Step(DELAY_FRAMES);
        ASSERT_TRUE(Open());
        Dismiss();
        // The window must be closed before the next pass, which shares the same manager.
        Step(DELAY_FRAMES);
        ASSERT_FALSE(Open());
    }
}

// A request with the bypass set opens on a screen that holds all the others, even when an ordinary
// request was made before it.
TEST_F(MessageWindowTest, StartUpFailureWarningOpensOverTheSplash) {
    ASSERT_EQ(menu->CurrentMenuUIState(), MenuUIState::START_SPLASH_SCREEN);
    Canvas* canvas = manager->GetComponent<Canvas>();
    // The canvas is off while there is nothing to show, so it has to come on with the window.
    EXPECT_FALSE(canvas->Enabled());
    manager->Show(Request("Ordinary"));
    manager->Show(MessageWindowParams::Warning("User Display Notification/Failed To Download")
                      .SetBypassHoldBack(true)
                      .Build());
    Step(DELAY_FRAMES);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(ShownMessage(), "Could not get the simulator data. Check the connection and restart.");
    EXPECT_EQ(manager->QueuedCount(), 1u) << "the ordinary request stays held";

    // Dismissed, the ordinary request is tried again and held again on the splash.
    Dismiss();
    Step(DELAY_FRAMES);
    // One second more, long enough for the ordinary request to open if the splash did not hold it.
    Step(10);
    EXPECT_FALSE(Open());
    EXPECT_EQ(manager->QueuedCount(), 1u);
    EXPECT_EQ(menu->CurrentMenuUIState(), MenuUIState::START_SPLASH_SCREEN);
}

// A released request that cannot open loses its place: A was made first, yet B is shown first.
TEST_F(MessageWindowTest, ReleasedRequestHeldAgainGoesBehindTheOthers) {
    Transition(MenuUIState::LOADING_SCENE_SCREEN);
    Step(5);
    manager->Show(Request("A"));
    manager->Show(Request("B"));
    Step(5);
    ASSERT_EQ(manager->QueuedCount(), 2u);

    Transition(MenuUIState::IN_GAME_SCREEN);
    Step(DELAY_FRAMES);  // A is released
    Transition(MenuUIState::IN_GAME_MENU_SCREEN);
    Step(DELAY_FRAMES);  // A finds the fade running and joins the queue behind B; the fade's end releases B
    // The delay of B, counted from the end of the second fade.
    Step(DELAY_FRAMES);
    ASSERT_TRUE(Open());
    EXPECT_EQ(ShownMessage(), "B");
    Dismiss();
    // Three steps for the click animation that closes B, three more for the delay of A.
    Step(2 * DELAY_FRAMES);
    ASSERT_TRUE(Open());
    EXPECT_EQ(ShownMessage(), "A");
}

TEST_F(MessageWindowTest, WindowShowsOnlyThePartsARequestFills) {
    Enter(MenuUIState::MAIN_MENU_SCREEN);
    // The flags say which parts must be visible once the window is open.
    struct Case {
        const char* name;
        MessageWindowParams::MessageWindowBuilder builder;
        bool header, message, firstS, firstN;
    };
    using Builder = MessageWindowParams::MessageWindowBuilder;
    // A warning brings a title and an N-button of its own, while a bare builder has only what is
    // set on it. The last two cases use template ids that must still give the standard window.
    std::vector<Case> cases;
    cases.push_back({"standard", MessageWindowParams::Warning("Text"), true, true, false, true});
    cases.push_back(
        {"no title", Builder().SetMessage("Text").SetFirstNButtonText("OK"), false, true, false, true});
    cases.push_back(
        {"no message", Builder().SetTitle("T").SetFirstNButtonText("OK"), true, false, false, true});
    cases.push_back(
        {"S-button only", Builder().SetTitle("T").SetFirstSButtonText("Yes"), true, false, true, false});
    cases.push_back(
        {"template 5", MessageWindowParams::Warning("Text").SetTemplateId(5), true, true, false, true});
    cases.push_back(
        {"template -1", MessageWindowParams::Warning("Text").SetTemplateId(-1), true, true, false, true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->Show(c.builder.Build());
        Step(DELAY_FRAMES);
        ASSERT_TRUE(Open());
        NimbrelButton* firstS = window->FirstSButton();
        NimbrelButton* firstN = window->FirstNButton();
        EXPECT_EQ(
            window->GetGameObject()->GetTransform()->Find("Panel/Header")->GetGameObject()->ActiveSelf(),
            c.header);
        EXPECT_EQ(
            window->GetGameObject()->GetTransform()->Find("Panel/Message")->GetGameObject()->ActiveSelf(),
            c.message);
        EXPECT_EQ(firstS->GetGameObject()->ActiveSelf(), c.firstS);
        EXPECT_EQ(firstN->GetGameObject()->ActiveSelf(), c.firstN);
        // No case asks for a second S-button, so it must stay hidden in all of them.
        EXPECT_FALSE(window->SecondSButton()->GetGameObject()->ActiveSelf());
        (c.firstN ? firstN : firstS)->Click();
        Step(DELAY_FRAMES);
        ASSERT_FALSE(Open());
    }
}

// The request is made before the language changes and opens after it, so German text can only come
// from a translation at opening time.
TEST_F(MessageWindowTest, TermsAreTranslatedWhenTheWindowOpens) {
    Transition(MenuUIState::LOADING_SCENE_SCREEN);
    Step(5);
    manager->Show(MessageWindowParams::Warning("Not a known term").Build());
    Step(5);
    ASSERT_TRUE(LocalizationManager::SetLanguage("German"));
    Transition(MenuUIState::IN_GAME_SCREEN);
    // Three steps for the fade that releases the request and three for its delay.
    Step(2 * DELAY_FRAMES);
    ASSERT_TRUE(Open());
    Transform* panel = window->GetGameObject()->GetTransform()->Find("Panel");
    EXPECT_EQ(panel->Find("Header/Title")->GetGameObject()->GetComponent<Text>()->GetText(), "Warnung");
    EXPECT_EQ(ShownMessage(), "Not a known term") << "an unknown term shows as it is";
    EXPECT_EQ(window->FirstNButton()->Text()->GetText(), "Schließen");
}

// A window without a button could never be closed and would block the queue, so one is added and
// the gap is logged.
TEST_F(MessageWindowTest, RequestWithoutAnyButtonGetsDismiss) {
    LogCapture capture;
    Enter(MenuUIState::MAIN_MENU_SCREEN);
    manager->Show(MessageWindowParams::MessageWindowBuilder().SetMessage("No way out").Build());
    manager->Show(Request("Next"));
    Step(DELAY_FRAMES);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(capture.Contains("has no button; the Dismiss button is added"));
    ASSERT_TRUE(window->FirstNButton()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(window->FirstNButton()->Text()->GetText(), "Dismiss");
    PointerClick(window->FirstNButton());
    Step(DELAY_FRAMES);
    EXPECT_FALSE(Open());
    Step(DELAY_FRAMES);
    ASSERT_TRUE(Open());
    // The next request opens, which shows that the added button really closes the window.
    EXPECT_EQ(ShownMessage(), "Next");
}

// A window shown again runs only the new request's handlers, also on buttons the new request hides.
TEST_F(MessageWindowTest, ReshownWindowNeverRunsAnEarlierAction) {
    Enter(MenuUIState::MAIN_MENU_SCREEN);
    int firstActions = 0, secondActions = 0, sActions = 0;
    // Gives handlers to both buttons; the second request fills only the N-button, which leaves the
    // S-button as the one that could keep an old handler.
    manager->Show(MessageWindowParams::Warning("One")
                      .SetFirstNButtonAction([&](NimbrelUIBase*) { ++firstActions; })
                      .SetFirstSButtonText("Also")
                      .SetFirstSButtonAction([&](NimbrelUIBase*) { ++sActions; })
                      .Build());
    Step(DELAY_FRAMES);
    ASSERT_TRUE(Open());
    // Pressed, then shown again before the click animation ends: the old press must reach nobody.
    window->FirstNButton()->Click();
    Step(DELAY_FRAMES);
    EXPECT_EQ(firstActions, 1);
    manager->Show(Request("Two", [&] { ++secondActions; }));
    Step(DELAY_FRAMES);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(window->FirstSButton()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(window->FirstSButton()->OnClickAnimated.Count(), 0u) << "a hidden button keeps no handlers";

    // A stale Return on the hidden S-button does nothing.
    window->FirstSButton()->Click();
    // Long enough for a click animation to end, so a handler that was left would have run by now.
    Step(DELAY_FRAMES);
    EXPECT_EQ(sActions, 0);
    EXPECT_TRUE(Open());

    Dismiss();
    Step(DELAY_FRAMES);
    // Still 1: the same button now runs only the action of the second request.
    EXPECT_EQ(firstActions, 1);
    EXPECT_EQ(secondActions, 1);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(manager->GetComponent<Canvas>()->Enabled()) << "nothing open or queued";
}

// Build returns the builder's own record and not a copy, so later setters change a record already
// handed out. Separate windows need separate builders.
TEST_F(MessageWindowTest, BuildHandsOutTheLiveRecord) {
    MessageWindowParams::MessageWindowBuilder builder;
    Params record = builder.SetTitle("Before").Build();
    builder.SetTitle("After");
    EXPECT_EQ(record->Title(), "After");
    // Compares pointers: a builder taken from the record leads back to that same record.
    EXPECT_EQ(record->Builder().Build(), record);
    record->Builder().SetMessage("Via the record");
    EXPECT_EQ(builder.Build()->Message(), "Via the record");
}

}  // namespace
}  // namespace nimbrel::testing
