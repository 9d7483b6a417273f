/*
 * Checks small overlay parts of the interface one by one: the lap-time difference, a notification,
 * the tooltip labels, the version label and the two logo motions. Each test builds the few objects
 * it needs, wires real components to them and, where time matters, moves it on in frames of 0.02
 * s. Results are mostly read from the texts, colours, positions and active flags that the
 * components leave on those objects.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/NimbrelDroneDiagonalMove.h"
#include "screens/NimbrelDroneVerticalMove.h"
#include "screens/NotificationPanel.h"
#include "screens/TooltipHeaderListener.h"
#include "screens/TooltipManager.h"
#include "screens/TooltipTextListener.h"
#include "screens/TrackManagerUI.h"
#include "screens/VersionGetter.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

constexpr float STEP = 0.02f;
constexpr Color NEW_RECORD{0, 1, 0, 1};
constexpr Color OLD_RECORD{1, 0, 0, 1};

class OverlaysTest : public UITest {
protected:
    // Rounds to the nearest frame: 4.1 s at 0.02 s is 205 frames, where plain truncation could
    // lose one to a float quotient just under 205.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / STEP)), STEP); }
    Text* MakeText(const std::string& name, Transform* parent) {
        return MakeRect(name, parent, {400, 60})->GetGameObject()->AddComponent<Text>();
    }
    // Press and release get a frame each, so that the next call counts as a fresh press.
    void PressToggle() {
        InputSystem& input = engine().GetSystem<InputSystem>();
        input.SimulateKey(KeyCode::U, true);
        Frames(1, STEP);
        input.SimulateKey(KeyCode::U, false);
        Frames(1, STEP);
    }
};

TEST_F(OverlaysTest, LapTimeShowsTheDifferenceForFourSecondsInItsColour) {
    // The key hides the root, so the component sits beside it.
    RectTransform* holder = MakeRect("Track Manager UI", Root(), {800, 300});
    RectTransform* root = MakeRect("Lap Overlay", holder, {800, 300});
    RectTransform* panel = MakeRect("Lap Timer Panel", root, {400, 80});
    panel->GetGameObject()->SetActive(false);
    Text* lapTime = MakeText("Lap Time", panel);
    Text* lap = MakeText("Lap", root);
    auto* ui = holder->GetGameObject()->AddComponent<TrackManagerUI>();
    ui->Configure(root->GetGameObject(), lap, panel->GetGameObject(), lapTime);
    ui->SetColors(NEW_RECORD, OLD_RECORD);

    struct Case {
        float current, best;
        const char* text;
        Color colour;
    };
    // The difference is current minus best: 61 - 62.5 gives -1.5000 and 63.25 - 62.5 gives
    // +0.7500. A tie shows no sign and counts as a record.
    const Case cases[] = {{62.5f, 62.5f, "0.0000", NEW_RECORD},
                          {61.0f, 62.5f, "-1.5000", NEW_RECORD},
                          {63.25f, 62.5f, "+0.7500", OLD_RECORD}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui->DisplayLapTime(c.current, c.best);
        EXPECT_EQ(lapTime->GetText(), c.text);
        EXPECT_EQ(lapTime->GetColor(), c.colour);
        EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
        Seconds(4.1f);
        EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
    }
    // A second lap 2 s after the first: its text shows, and the first wait still hides the panel.
    ui->DisplayLapTime(63, 62.5f);
    Seconds(2);
    ui->DisplayLapTime(61, 62.5f);
    EXPECT_EQ(lapTime->GetText(), "-1.5000");
    // This is 4.1 s after the first lap but only 2.1 s after the second, so a wait restarted by
    // the second lap would still show the panel.
    Seconds(2.1f);
    EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());

    ui->UpdateLapTimer("2/3");
    EXPECT_EQ(lap->GetText(), "2/3");
    PressToggle();
    EXPECT_FALSE(root->GetGameObject()->ActiveSelf());
    PressToggle();
    EXPECT_TRUE(root->GetGameObject()->ActiveSelf());
    ui->HideTimer();
    EXPECT_FALSE(root->GetGameObject()->ActiveSelf());
    ui->ShowTimer();
    EXPECT_TRUE(root->GetGameObject()->ActiveSelf());
}

TEST_F(OverlaysTest, NotificationAnnouncesItselfAndIsGoneAfterItsDuration) {
    std::vector<std::string> log;
    NotificationPanel::OnCreated.Add(this, [&](NotificationPanel*) { log.push_back("created"); });
    NotificationPanel::OnDestroyed.Add(this, [&](NotificationPanel* p) {
        log.push_back(std::string("destroyed, object still there ") + (p->GetGameObject() ? "yes" : "no"));
    });
    GameObject* go = MakeRect("Notification", Root(), {600, 100})->GetGameObject();
    Text* text = MakeText("Text", go->GetTransform());
    auto* panel = go->AddComponent<NotificationPanel>();
    panel->SetText(text);
    panel->UpdateText("Saved");
    EXPECT_EQ(text->GetText(), "Saved");
    // A Ref turns null when its object is destroyed; the plain pointer go does not, and must not
    // be used after the wait.
    Ref<GameObject> object = go;
    Frames(1, STEP);
    EXPECT_EQ(log, std::vector<std::string>{"created"});
    // With the frame above this makes 4.92 s, and the next wait brings it to 5.12 s, so the
    // notification's life has to end between the two.
    Seconds(4.9f);
    EXPECT_EQ(log.size(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "destroyed, object still there yes");
    EXPECT_EQ(object.Get(), nullptr);
    // The events are static and the handlers hold a reference to log, so they must not outlive
    // this body.
    NotificationPanel::OnCreated.Remove(this);
    NotificationPanel::OnDestroyed.Remove(this);
}

TEST_F(OverlaysTest, TooltipLabelsFollowUpdatesOnlyWhileEnabled) {
    auto* hub = GameObject::Create("Tooltips")->AddComponent<TooltipManager>();
    Text* header = MakeText("Header", Root());
    header->GetGameObject()->AddComponent<TooltipHeaderListener>();
    Text* body = MakeText("Body", Root());
    body->GetGameObject()->AddComponent<TooltipTextListener>();
    hub->UpdateTooltipHeader("Rates");
    hub->UpdateTooltipText("How fast the drone turns");
    EXPECT_EQ(header->GetText(), "Rates");
    EXPECT_EQ(body->GetText(), "How fast the drone turns");
    // A disabled label misses the update and does not catch up when it is enabled; the hub alone
    // has the new text.
    body->GetGameObject()->SetActive(false);
    hub->UpdateTooltipText("Expo softens the centre");
    body->GetGameObject()->SetActive(true);
    EXPECT_EQ(body->GetText(), "How fast the drone turns");
    EXPECT_EQ(hub->CurrentTooltipText(), "Expo softens the centre");
    // A label that is gone must have stopped listening, or the next update would reach a destroyed
    // text.
    Destroy(header->GetGameObject());
    Frames(1, STEP);
    hub->UpdateTooltipHeader("After the label is gone");
    EXPECT_EQ(hub->CurrentTooltipHeader(), "After the label is gone");
}

// The label shows the build's own version, as it stands, and shows it again each time it comes back.
TEST_F(OverlaysTest, VersionLabelShowsThePlatformsVersion) {
    Text* text = MakeText("Version", Root());
    text->GetGameObject()->AddComponent<VersionGetter>();
    // An empty version would match an empty label, and the comparison below would prove nothing.
    ASSERT_FALSE(std::string(NIMBREL_VERSION).empty());
    EXPECT_EQ(text->GetText(), NIMBREL_VERSION) << "no prefix, no decoration";
    text->SetText("Loading");
    text->GetGameObject()->SetActive(false);
    EXPECT_EQ(text->GetText(), "Loading") << "a hidden label is left alone";
    text->GetGameObject()->SetActive(true);
    EXPECT_EQ(text->GetText(), NIMBREL_VERSION);
}

TEST_F(OverlaysTest, LogoMotionsStartOneHundredFromThePicture) {
    Image* vertical = MakeImage("Vertical", Root(), {100, 100}, {30, 200});
    Image* diagonal = MakeImage("Diagonal", Root(), {100, 100}, {30, 200});
    {
        ConstructionScope scope;
        vertical->GetGameObject()->AddComponent<NimbrelDroneVerticalMove>()->SetImage(vertical);
        diagonal->GetGameObject()->AddComponent<NimbrelDroneDiagonalMove>()->SetImage(diagonal);
    }
    auto at = [](Image* image) {
        return image->GetGameObject()->GetTransformAs<RectTransform>()->AnchoredPosition();
    };
    struct Expect {
        float t;
        Vector2 vertical, diagonal;
    };
    // The wave starts 100 below the picture's own height of 200, climbs 50 a second, peaks at 2 s
    // and is back down at 4 s. After one frame that is 100 + 0.02 * 50 = 101. The vertical motion
    // sets X to 0; the diagonal one moves X by the same amount, from 30 - 100 = -70, so -69 after
    // one frame.
    const Expect plan[] = {{STEP, {0, 101}, {-69, 101}},
                           {2, {0, 200}, {30, 200}},
                           {3, {0, 150}, {-20, 150}},
                           {4, {0, 100}, {-70, 100}}};
    float now = 0;
    for (const Expect& e : plan) {
        SCOPED_TRACE(e.t);
        Seconds(e.t - now);
        now = e.t;
        EXPECT_NEAR(at(vertical).x, e.vertical.x, 0.01f);
        EXPECT_NEAR(at(vertical).y, e.vertical.y, 0.01f);
        EXPECT_NEAR(at(diagonal).x, e.diagonal.x, 0.01f);
        EXPECT_NEAR(at(diagonal).y, e.diagonal.y, 0.01f);
    }
    // Enabled again while moved, the motion re-bases 100 below wherever the picture is.
    vertical->GetGameObject()->SetActive(false);
    vertical->GetGameObject()->SetActive(true);
    Seconds(2);  // t = 6: the top of the wave, 100 above the new base
    // At 4 s the picture stood at 100, so the new base is 0 and the peak 100; with the old base it
    // would be 200.
    EXPECT_NEAR(at(vertical).y, 100, 0.01f);
}

}  // namespace
}  // namespace nimbrel::testing
