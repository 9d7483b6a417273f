// The settings screen as the menu scene builds it, on the headless host: every row edits exactly its own
// field of the edit copy, the markers and command buttons follow the store's comparison, and Apply, Revert,
// Revert to factory and leaving the screen do what the pilot expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/MenuStartTest.h"
#include "content/SettingRows.h"
#include "content/SettingsPageRows.h"
#include "controls/JoystickManager.h"
#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "drone/RatesManager.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/io/FileSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "screens/ChooseTrackButtonListener.h"
#include "screens/SettingChangeTrackerListener.h"
#include "screens/SettingMenuView.h"
#include "support/DataPackageCopy.h"
#include "support/EngineFixture.h"
#include "support/FakeTrackManager.h"
#include "support/StartUpHold.h"
#include "training/TrainingManager.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelMSliderElement.h"
#include "widgets/NimbrelMToggleElement.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/NimbrelSliderElement.h"
#include "widgets/NimbrelToggleButton.h"
#include "widgets/NimbrelToggleElement.h"
#include "widgets/NimbrelToggleLayoutGroup.h"

namespace nimbrel::testing {
namespace {

using S = MenuUIState;

// Groups the four setting records so a test can hold and compare them as one value. The members
// are plain copies, so a snapshot taken before an edit keeps its old numbers while the store moves
// on.
struct Records {
    GeneralSettings General;
    DroneSettings Drone;
    VideoSettings Video;
    RateSettings Rates;
};

// Brings the real menu up to an open settings screen before each test body. A derived fixture can
// change the files on disk first by overriding BeforeVerification.
class SettingsScreenTest : public MenuStartTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartAtSplash();
        menu = MenuUIManager::Instance();
        LoadMenuOverBackdrop();
        // A listener that does not exist yet counts as busy, so the wait covers both its creation
        // and the filling of its pool.
        RunWhile([&] {
            auto* tracks = FindObjectOfType<ChooseTrackButtonListener>();
            return !tracks || tracks->IsBuildingPool();
        });
        settings = SettingsManager::Instance();
        ASSERT_NE(settings, nullptr);
        // Has to come before VerifyFiles, since a file placed on disk by an override must already
        // be there when the store checks its files.
        BeforeVerification();
        settings->VerifyFiles();
        RunWhile([&] { return !settings->IsVerified(); });
        view = FindObjectOfType<SettingMenuView>(true);
        ASSERT_NE(view, nullptr);
        // Later tests step rows and expect the store to change, which works just while the view's
        // handlers are attached, so setup stops here if they are not.
        ASSERT_TRUE(view->RowsHooked());
        // Passing through the main menu first means the settings screen is entered by a regular
        // transition, with its tab strip on the first page.
        GoTo(S::MAIN_MENU_SCREEN);
        GoTo(S::SETTING_MENU_SCREEN);
    }
    virtual void BeforeVerification() {}
    // Polls before each frame, so a condition that is already met costs no frames. After the limit
    // of 900 frames the closing check turns an endless wait into a test failure.
    void RunWhile(const std::function<bool()>& busy, int limit = 900) {
        for (int i = 0; i < limit && busy(); ++i) Frames(1);
        ASSERT_FALSE(busy());
    }
    // Returns once the transition is over. Tests depend on that: edits are dropped when the screen
    // has faded out, so checking earlier would still see them.
    void GoTo(S state) {
        menu->ChangeMenuUIState(state);
        RunWhile([&] { return menu->IsTransitionInProgress(); });
    }
    template <class T>
    static T* Row(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static bool Shown(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go && go->ActiveInHierarchy();
    }
    // Looks for the marker below the named tab and reads its own active flag. A missing tab or
    // marker reads as not shown, so a positive check also proves that the object exists.
    static bool MarkerShown(const std::string& tab) {
        GameObject* go = GameObject::Find(tab);
        Transform* marker = go ? go->GetTransform()->Find("Changed Marker") : nullptr;
        return marker && marker->GetGameObject()->ActiveSelf();
    }
    // The index counts the strip's buttons from zero, in the same order as TABS and the pages of
    // SETTINGS_PAGE_ROWS. The button gets a real click, and one frame passes before the caller
    // touches the page.
    void OpenTab(int index) {
        auto* strip = FindObjectOfType<NimbrelToggleLayoutGroup>(true);
        strip->ToggleButtons()[static_cast<size_t>(index)]->Click();
        Frames(1);
    }
    // One key step right on a row, the way the keyboard focus does it: hovered, stepped, left.
    void StepRight(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        auto* option = go->GetComponent<NimbrelOptionElement>();
        option->HoverBegin();
        // A row carries either a toggle or a slider, so one of these two lines does the step.
        // Looking up both lets callers walk mixed pages by name alone.
        if (auto* toggle = go->GetComponent<NimbrelToggleElement>()) toggle->SimulateRightClick();
        if (auto* slider = go->GetComponent<NimbrelSliderElement>()) slider->SimulateRightClick();
        option->HoverEnd();
    }
    // Snapshot of the edit copy, meaning what the rows have changed but Apply has not taken over
    // yet.
    Records Edited() const {
        return {settings->UnapliedGeneralSettings(), settings->UnapliedDroneSettings(),
                settings->UnapliedVideoSettings(), settings->UnapliedRateSettings()};
    }
    // Snapshot of the values in force. It differs from Edited() exactly while something is waiting
    // for Apply or Revert.
    Records Applied() const {
        return {settings->GeneralSettings(), settings->DroneSettings(), settings->VideoSettings(),
                settings->RateSettings()};
    }
    // CompareTo yields true for equal records. All four are joined, so a stray change in any
    // category makes the whole comparison false.
    static bool Same(const Records& a, const Records& b) {
        return a.General.CompareTo(b.General) && a.Drone.CompareTo(b.Drone) && a.Video.CompareTo(b.Video) &&
               a.Rates.CompareTo(b.Rates);
    }
    // Checks the store and its visible signs together: equal copies, no Apply or Revert button, no
    // tab marker. The factory button is left out because it depends on the applied values
    // differing from the factory ones, which can be so with nothing pending.
    void ExpectNothingPending() {
        EXPECT_TRUE(Same(Edited(), Applied()));
        EXPECT_FALSE(Shown("Apply Settings Button"));
        EXPECT_FALSE(Shown("Revert Settings Button"));
        for (const char* tab : TABS) EXPECT_FALSE(MarkerShown(tab)) << tab;
    }

    // The order must match the strip's buttons, because the row walk compares an index into this
    // array with the tab number it opened.
    static constexpr const char* TABS[] = {"General Tab", "Drone Tab", "Video Tab", "Rates Tab"};

    // Being members, the data copy and the fake track manager are constructed before SetUp starts
    // the menu and stay alive until the fixture is destroyed.
    DataPackageCopy data;
    FakeTrackManager tracks;
    MenuUIManager* menu = nullptr;
    SettingsManager* settings = nullptr;
    SettingMenuView* view = nullptr;
};

// Expands to two lambdas with a comma between them, filling the read and write members of a Case
// from one path. Values travel as double so that options, whole numbers and floats fit one table;
// the write casts back to the field's own type.
#define FIELD(path)                                  \
    [](const Records& r) { return double(r.path); }, \
        [](Records& r, double v) { r.path = static_cast<decltype(r.path)>(v); }

// Takes each row one step from the factory state, compares all four records with a predicted
// result, then reverts so that the next row starts clean.
TEST_F(SettingsScreenTest, EveryRowEditsExactlyItsFieldAndRevertRestoresIt) {
    struct Case {
        const char* row;
        int tab;
        std::function<double(const Records&)> read;
        std::function<void(Records&, double)> write;
        // One step right from the factory value, in stored units.
        double expected;
        // Zero for option indices, which must match exactly, and a small allowance for slider
        // floats. Frame Limit uses 77.5 with 0.5, which accepts the whole numbers 77 and 78 and no
        // others.
        double tolerance;
        // What the store's rate-profile rule changes besides the field.
        std::function<void(Records&)> alsoChanges;
    };
    // Moving any single rate slider also turns the profile to Custom, so those rows are expected
    // to change two fields.
    auto custom = [](Records& r) { r.Rates.RateProfile = RateSettings::CUSTOM_PROFILE; };
    // The factory profile is Intermediate, so one step right on Rate Profile lands on Advanced and
    // replaces the entire rates record. The lambda below captures a copy of that preset.
    const RateSettings advanced = settings->RateProfiles().at(RateSettings::ADVANCED_PROFILE);
    auto preset = [advanced](Records& r) { r.Rates = advanced; };
    // A slider step is 0.05 of its range. RC rate spans 0 to 3 and starts at 1, a third of the
    // way, so a step gives (0.3333 + 0.05) * 3 = 1.15.
    const double rcRate = (1.0 / 3 + 0.05) * 3;
    // Slider expectations are written as low end plus share times range. Field Of View runs from
    // 60 to 120 and starts at 70, one sixth along, so a step gives 60 + 0.21667 * 60 = 73. Drone
    // Motors starts half way between -40 and 10, so 0.55 gives -12.5.
    const std::vector<Case> cases = {
        {"Camera Noise", 0, FIELD(General.CameraNoise), 1, 0, {}},
        {"Language", 0, FIELD(General.Language), 1, 0, {}},
        {"Joystick HUD", 0, FIELD(General.JoystickHUD), 1, 0, {}},
        {"Post Processing", 0, FIELD(General.PostProcessing), 1, 0, {}},
        {"Line Assistance", 0, FIELD(General.LineAssistance), 0, 0, {}},  // wraps past the last option
        {"Drone Motors", 0, FIELD(General.DroneMotors), -40 + 50 * 0.55, 1e-4, {}},
        {"Flight Mode", 1, FIELD(Drone.FlightMode), 1, 0, {}},
        {"Camera Angle", 1, FIELD(Drone.CameraAngle), (1.0 / 3 + 0.05) * 90, 1e-4, {}},
        {"Field Of View", 1, FIELD(Drone.CameraFieldOfView), 60 + (1.0 / 6 + 0.05) * 60, 1e-4, {}},
        {"Fisheye", 1, FIELD(Drone.CameraFisheyeAmount), 0.5 + 0.35 * 0.05, 1e-5, {}},
        {"Resolution", 2, FIELD(Video.ResolutionScaler), 0.2 + 0.8 * 0.55, 1e-5, {}},
        // A whole number of frames, cut toward zero: 78 or, by the float's last bit, 77.
        {"Frame Limit", 2, FIELD(Video.FrameLimiter), 77.5, 0.5, {}},
        {"Texture Quality", 2, FIELD(Video.TextureQuality), 0, 0, {}},
        {"Anti Aliasing", 2, FIELD(Video.AntiAliasing), 1, 0, {}},
        {"Anisotropic Filtering", 2, FIELD(Video.AnisotropicFiltering), 1, 0, {}},
        {"Vertical Sync", 2, FIELD(Video.VerticalSync), 1, 0, {}},
        {"Shadows", 2, FIELD(Video.Shadows), 1, 0, {}},
        {"Shadow Quality", 2, FIELD(Video.ShadowsQuality), 1, 0, {}},
        {"Level Of Detail", 2, FIELD(Video.MaxLevelOfDetailValue), 0, 0, {}},
        {"Motion Blur", 2, FIELD(Video.MotionBlur), 1, 0, {}},
        {"Rate Profile", 3, FIELD(Rates.RateProfile), 2, 0, preset},
        {"Pitch RC Rate", 3, FIELD(Rates.PitchRate.RCRate), rcRate, 1e-5, custom},
        {"Pitch Super Rate", 3, FIELD(Rates.PitchRate.SuperRate), 0.75, 1e-5, custom},
        {"Pitch RC Expo", 3, FIELD(Rates.PitchRate.RCExpo), 0.05, 1e-5, custom},
        {"Roll RC Rate", 3, FIELD(Rates.RollRate.RCRate), rcRate, 1e-5, custom},
        {"Roll Super Rate", 3, FIELD(Rates.RollRate.SuperRate), 0.75, 1e-5, custom},
        {"Roll RC Expo", 3, FIELD(Rates.RollRate.RCExpo), 0.05, 1e-5, custom},
        {"Yaw RC Rate", 3, FIELD(Rates.YawRate.RCRate), rcRate, 1e-5, custom},
        {"Yaw Super Rate", 3, FIELD(Rates.YawRate.SuperRate), 0.75, 1e-5, custom},
        {"Yaw RC Expo", 3, FIELD(Rates.YawRate.RCExpo), 0.05, 1e-5, custom},
        {"Throttle Super Rate", 3, FIELD(Rates.ThrottleRate.SuperRate), 0.45, 1e-5, custom},
    };
    // Matches the 6 + 4 + 10 + 11 rows of SETTINGS_PAGE_ROWS. A row added to the screen needs a
    // case here and a new count.
    ASSERT_EQ(cases.size(), 31u);
    const Records factory = Applied();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Every case is predicted from the factory values, so a revert that left something behind
        // must stop the test here instead of blurring the next results.
        ASSERT_TRUE(Same(Edited(), factory));
        OpenTab(c.tab);
        StepRight(c.row);
        const Records edited = Edited();
        EXPECT_NEAR(c.read(edited), c.expected, c.tolerance);
        Records expected = factory;
        if (c.alsoChanges) c.alsoChanges(expected);
        // Writes the value actually read, not the computed one, so slider rounding within the
        // tolerance cannot fail the comparison below. It follows alsoChanges because a preset
        // replaces the whole rates record and would otherwise overwrite the field.
        c.write(expected, c.read(edited));
        EXPECT_TRUE(Same(edited, expected)) << "another field changed too";
        EXPECT_TRUE(Same(Applied(), factory)) << "an edit reached the applied settings";
        EXPECT_TRUE(Shown("Apply Settings Button"));
        EXPECT_TRUE(Shown("Revert Settings Button"));
        // The applied values are still the factory ones, and a pending edit alone does not bring
        // this button up.
        EXPECT_FALSE(Shown("Revert To Factory Button"));
        for (int t = 0; t < 4; ++t) EXPECT_EQ(MarkerShown(TABS[t]), t == c.tab) << TABS[t];

        Row<NimbrelButton>("Revert Settings Button")->Click();
        Frames(20);
        ExpectNothingPending();
        // Slider rows give null here and are skipped; option rows must also display the restored
        // index.
        if (auto* toggle = Row<NimbrelToggleElement>(c.row)) {
            EXPECT_EQ(toggle->CurrentIndex(), c.read(factory));
        }
    }
}

// Disabling the screen takes its handler off every row it hooked; enabling it again puts them all back.
TEST_F(SettingsScreenTest, ADisabledScreenHearsNoRowAndAnEnabledOneHearsThemAll) {
    const std::vector<std::vector<std::string>>& pages = SETTINGS_PAGE_ROWS;
    int seeThrough = 0;
    // The event is static and the lambda refers to a local counter, so the handler has to be
    // removed before this function ends.
    SettingMenuView::OnSeeThroughElementHover.Add(this, [&] { ++seeThrough; });
    const Records factory = Applied();
    // Disabled comes first, so the enabled pass proves that the handlers return after having been
    // taken off.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled again" : "disabled");
        view->SetEnabled(enabled);
        EXPECT_EQ(view->RowsHooked(), enabled);
        seeThrough = 0;
        for (size_t tab = 0; tab < pages.size(); ++tab) {
            OpenTab(static_cast<int>(tab));
            for (const std::string& row : pages[tab]) {
                SCOPED_TRACE(row);
                const Records before = Edited();
                StepRight(row);
                // Compares with the state just before the step, since edits pile up during the
                // enabled pass. Each row must then change something further, and while disabled
                // none may.
                EXPECT_EQ(!Same(Edited(), before), enabled);
            }
        }
        // StepRight hovers each row, so this counts the see-through rows among all 31. While
        // disabled even those stay silent.
        EXPECT_EQ(seeThrough, enabled ? 4 : 0);
        EXPECT_EQ(Shown("Apply Settings Button"), enabled);
        // The disabled pass left no edit, so there is no Revert button to click.
        if (enabled) {
            Row<NimbrelButton>("Revert Settings Button")->Click();
            Frames(20);
        }
        ExpectNothingPending();
        EXPECT_TRUE(Same(Applied(), factory));
    }
    SettingMenuView::OnSeeThroughElementHover.Remove(this);
}

TEST_F(SettingsScreenTest, SlidersConvertAtTheirEndsAndAChangeBackIsNoEdit) {
    OpenTab(0);
    auto* motors = Row<NimbrelSliderElement>("Drone Motors");
    // The factory -15 dB shows half way.
    EXPECT_FLOAT_EQ(motors->CurrentValue(), 50);
    motors->OptionElement()->HoverBegin();
    // Ten steps of 0.05 reach the low end from half way; the other fifteen check that the slider
    // stays there and does not wrap or overshoot.
    for (int i = 0; i < 25; ++i) motors->SimulateLeftClick();
    EXPECT_FLOAT_EQ(settings->UnapliedGeneralSettings().DroneMotors, -40);
    EXPECT_FLOAT_EQ(motors->CurrentValueNormalized(), 0);
    // From one end to the other takes twenty steps, so five more press against the top.
    for (int i = 0; i < 25; ++i) motors->SimulateRightClick();
    EXPECT_FLOAT_EQ(settings->UnapliedGeneralSettings().DroneMotors, 10);
    EXPECT_FLOAT_EQ(motors->CurrentValueNormalized(), 1);
    motors->OptionElement()->HoverEnd();

    OpenTab(1);
    auto* fisheye = Row<NimbrelSliderElement>("Fisheye");
    EXPECT_FLOAT_EQ(fisheye->CurrentValue(), 0);
    fisheye->OptionElement()->HoverBegin();
    for (int i = 0; i < 25; ++i) fisheye->SimulateRightClick();
    fisheye->OptionElement()->HoverEnd();
    // The row shows 0 at the factory setting while the store holds 0.5. A full slider therefore
    // stores 0.5 + 0.35 * 1 = 0.85.
    EXPECT_FLOAT_EQ(settings->UnapliedDroneSettings().CameraFisheyeAmount, 0.85f);

    OpenTab(2);
    auto* frames = Row<NimbrelSliderElement>("Frame Limit");
    frames->OptionElement()->HoverBegin();
    for (int i = 0; i < 25; ++i) frames->SimulateLeftClick();
    frames->OptionElement()->HoverEnd();
    EXPECT_EQ(settings->UnapliedVideoSettings().FrameLimiter, 0);
    // Calls the handler directly to hand it a fraction of a frame: 359.9 is cut to 359, where
    // rounding would give 360.
    view->FrameLimiterChangedCallback(0.9997f, 359.9f);
    EXPECT_EQ(settings->UnapliedVideoSettings().FrameLimiter, 359);

    // One revert clears the edits made on three different tabs, so the Shadows check below starts
    // with nothing pending.
    Row<NimbrelButton>("Revert Settings Button")->Click();
    Frames(20);
    ExpectNothingPending();

    // The store compares values, not moves.
    auto* shadows = Row<NimbrelToggleElement>("Shadows");
    shadows->SimulateRightClick();
    EXPECT_TRUE(Shown("Apply Settings Button"));
    // Stepping back to the applied value must clear the buttons and the marker by itself, without
    // Revert and without a frame in between.
    shadows->SimulateLeftClick();
    ExpectNothingPending();
}

TEST_F(SettingsScreenTest, ApplySavesRevertToFactoryResetsAndLeavingDropsEdits) {
    OpenTab(1);
    StepRight("Field Of View");
    const float fov = settings->UnapliedDroneSettings().CameraFieldOfView;
    Row<NimbrelButton>("Apply Settings Button")->Click();
    Frames(20);
    EXPECT_FLOAT_EQ(settings->DroneSettings().CameraFieldOfView, fov);
    ExpectNothingPending();
    // After Apply nothing is pending, yet the applied values now differ from the factory ones, and
    // that difference shows this button.
    EXPECT_TRUE(Shown("Revert To Factory Button"));
    DroneSettings onDisk;
    std::string text;
    // An apply's saves are queued: read what they leave on disk.
    if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetDroneSettingsFilePath(), text));
    ASSERT_TRUE(FromJson(text, onDisk));
    EXPECT_FLOAT_EQ(onDisk.CameraFieldOfView, fov);

    // Acts on applied settings at once: the checks below find 70 in the store, in the row and on
    // disk with no click on Apply.
    Row<NimbrelButton>("Revert To Factory Button")->Click();
    Frames(20);
    EXPECT_FLOAT_EQ(settings->DroneSettings().CameraFieldOfView, 70);
    EXPECT_FLOAT_EQ(Row<NimbrelSliderElement>("Field Of View")->CurrentValue(), 70);
    EXPECT_FALSE(Shown("Revert To Factory Button"));
    ExpectNothingPending();
    // An apply's saves are queued: read what they leave on disk.
    if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetDroneSettingsFilePath(), text));
    ASSERT_TRUE(FromJson(text, onDisk));
    EXPECT_FLOAT_EQ(onDisk.CameraFieldOfView, 70);

    // Edits left behind are dropped when the screen has faded out, and the rows show the applied values.
    StepRight("Field Of View");
    // Edits one slider and one option row, so dropping the edits is checked for both kinds.
    Row<NimbrelToggleElement>("Flight Mode")->SimulateRightClick();
    EXPECT_TRUE(Shown("Apply Settings Button"));
    GoTo(S::MAIN_MENU_SCREEN);
    // Checked before the screen is opened again, so it is leaving, not entering, that has to drop
    // the edits.
    EXPECT_TRUE(Same(Edited(), Applied()));
    GoTo(S::SETTING_MENU_SCREEN);
    OpenTab(1);
    EXPECT_FLOAT_EQ(Row<NimbrelSliderElement>("Field Of View")->CurrentValue(), 70);
    EXPECT_EQ(Row<NimbrelToggleElement>("Flight Mode")->CurrentIndex(), 0);
    ExpectNothingPending();
}

TEST_F(SettingsScreenTest, ARateEditRedrawsItsGraphAndReachesTheFlightControllerOnApply) {
    RatesManager* rates = RatesManager::Instance();
    OpenTab(3);
    // The curve's input is ten times the stick figure that CalculateRateBetaFlight takes: 500 here
    // stands for 50 there, full deflection.
    const float fullStick = rates->RollCurve()->Evaluate(500);
    EXPECT_FLOAT_EQ(rates->MaxRollValue(), fullStick);
    // Copies the points, because the redraw after the edit changes what Points() returns and the
    // old heights are needed for comparison. The label's text is kept the same way.
    const std::vector<Vector3> graph = rates->RateLineGraphRoll().Points();
    Text* label = GameObject::Find("Roll Graph Full Stick")->GetComponent<Text>();
    const std::string shown = label->GetText();
    EXPECT_EQ(shown, FormatNumber(fullStick, "F0") + " \u00B0/s");
    auto* picture = GameObject::Find("Roll Graph")->GetComponent<RawImage>();
    EXPECT_EQ(picture->GetTexture(), rates->RateLineGraphRoll().RenderTextureGraph);

    // The edit is flown at once as a preview, and the graph and label follow.
    StepRight("Roll Super Rate");
    // Super rate bends the curve upward toward full stick, so one step right must raise this end,
    // and it does so before Apply.
    EXPECT_GT(rates->RollCurve()->Evaluate(500), fullStick);
    EXPECT_NE(rates->RateLineGraphRoll().Points()[75].y, graph[75].y);
    EXPECT_NE(label->GetText(), shown);
    EXPECT_EQ(Row<NimbrelToggleElement>("Rate Profile")->CurrentIndex(), RateSettings::CUSTOM_PROFILE);
    // Revert flies the applied rates again.
    Row<NimbrelButton>("Revert Settings Button")->Click();
    Frames(20);
    EXPECT_FLOAT_EQ(rates->RollCurve()->Evaluate(500), fullStick);
    EXPECT_EQ(label->GetText(), shown);
    EXPECT_EQ(Row<NimbrelToggleElement>("Rate Profile")->CurrentIndex(), RateSettings::INTERMEDIATE_PROFILE);

    StepRight("Roll Super Rate");
    // Recorded while the edit is still a preview. Apply, and later leaving the screen, must keep
    // flying exactly this rate.
    const float edited = rates->RollCurve()->Evaluate(500);
    Row<NimbrelButton>("Apply Settings Button")->Click();
    Frames(20);
    EXPECT_FLOAT_EQ(settings->RateSettings().RollRate.SuperRate, 0.75f);
    EXPECT_EQ(settings->RateSettings().RateProfile, RateSettings::CUSTOM_PROFILE);
    EXPECT_FLOAT_EQ(rates->RollCurve()->Evaluate(500), edited);
    GoTo(S::MAIN_MENU_SCREEN);
    // Leaving drops unapplied edits and their preview, so this shows that the applied rates are
    // what remains in flight.
    EXPECT_FLOAT_EQ(rates->RollCurve()->Evaluate(500), edited);

    // A preset fills the sliders with its numbers.
    GoTo(S::SETTING_MENU_SCREEN);
    OpenTab(3);
    Row<NimbrelToggleElement>("Rate Profile")->SimulateLeftClick();  // Custom -> Advanced
    const RateSettings& advanced = settings->RateProfiles().at(RateSettings::ADVANCED_PROFILE);
    // Reads the sliders, not the store, to show that choosing a preset refills the other rows of
    // the page too.
    EXPECT_FLOAT_EQ(Row<NimbrelSliderElement>("Roll RC Rate")->CurrentValue(), advanced.RollRate.RCRate);
    EXPECT_FLOAT_EQ(Row<NimbrelSliderElement>("Yaw Super Rate")->CurrentValue(), advanced.YawRate.SuperRate);
}

TEST_F(SettingsScreenTest, CustomRatesSurviveTheTrainingSwapAndBack) {
    OpenTab(3);
    StepRight("Pitch RC Rate");
    Row<NimbrelButton>("Apply Settings Button")->Click();
    Frames(20);
    // Has to be a copy: SetRateSettings below replaces the store's rates, and these numbers are
    // needed to put them back and compare.
    const RateSettings pilot = settings->RateSettings();
    ASSERT_EQ(pilot.RateProfile, RateSettings::CUSTOM_PROFILE);

    // Training flies the Beginner preset in memory and then gives the pilot's rates back, each time telling
    // the screen. The edit copy is left as it was, the hardest case for the refill.
    settings->SetRateSettings(settings->RateProfiles().front());
    TrainingManager::OnRateSettingsChanged.Invoke();
    // The row follows the applied rates here, although the edit copy still holds the pilot's
    // Custom ones.
    EXPECT_EQ(Row<NimbrelToggleElement>("Rate Profile")->CurrentIndex(), RateSettings::BEGINNER_PROFILE);
    settings->SetRateSettings(pilot);
    TrainingManager::OnRateSettingsChanged.Invoke();

    // A refill moves hooked rows, and a hooked row can write to the edit copy. This checks that
    // showing Beginner in between left none of its numbers behind.
    EXPECT_TRUE(settings->UnapliedRateSettings().CompareTo(pilot));
    EXPECT_TRUE(settings->RateSettings().CompareTo(pilot));
    EXPECT_EQ(Row<NimbrelToggleElement>("Rate Profile")->CurrentIndex(), RateSettings::CUSTOM_PROFILE);
    EXPECT_FLOAT_EQ(Row<NimbrelSliderElement>("Pitch RC Rate")->CurrentValue(), pilot.PitchRate.RCRate);
    // Compares the flown curve with the rate formula applied to the pilot's numbers, so the flight
    // side is checked apart from store and screen.
    EXPECT_FLOAT_EQ(RatesManager::Instance()->PitchCurve()->Evaluate(500),
                    RatesManager::CalculateRateBetaFlight(50, pilot.PitchRate.RCRate,
                                                          pilot.PitchRate.SuperRate, pilot.PitchRate.RCExpo));
    ExpectNothingPending();
}

TEST_F(SettingsScreenTest, FlightModeSwitchAndSeeThroughRows) {
    OpenTab(1);
    // Changes the applied record in place and then announces it, as a switch of flight mode from
    // outside the screen; the row must follow without being stepped.
    settings->DroneSettings().FlightMode = 2;
    JoystickManager::OnFlightModeChanged.Invoke(2);
    EXPECT_EQ(Row<NimbrelToggleElement>("Flight Mode")->CurrentIndex(), 2);

    int hovers = 0, unhovers = 0;
    SettingMenuView::OnSeeThroughElementHover.Add(this, [&] { ++hovers; });
    SettingMenuView::OnSeeThroughElementUnhover.Add(this, [&] { ++unhovers; });
    // Together with Post Processing below, five rows are hovered but four events are expected, so
    // one of them must not report as see-through.
    for (const char* row : {"Camera Angle", "Field Of View", "Fisheye", "Flight Mode"}) {
        Row<NimbrelOptionElement>(row)->HoverBegin();
        Row<NimbrelOptionElement>(row)->HoverEnd();
    }
    OpenTab(0);
    Row<NimbrelOptionElement>("Post Processing")->HoverBegin();
    Row<NimbrelOptionElement>("Post Processing")->HoverEnd();
    SettingMenuView::OnSeeThroughElementHover.Remove(this);
    SettingMenuView::OnSeeThroughElementUnhover.Remove(this);
    EXPECT_EQ(hovers, 4);
    EXPECT_EQ(unhovers, 4);
}

TEST_F(SettingsScreenTest, TabsShowOnePageAndAnAudioMarkerNeverShows) {
    auto* strip = FindObjectOfType<NimbrelToggleLayoutGroup>(true);
    const char* pages[] = {"General Page", "Drone Page", "Video Page", "Rates Page"};
    // Gives the index of the visible page, or -1 if no page or more than one is active, so two
    // overlapping pages fail the checks as well.
    auto shownPage = [&] {
        int shown = -1, count = 0;
        for (int i = 0; i < 4; ++i)
            if (view->GetTransform()->Find(pages[i])->GetGameObject()->ActiveSelf()) shown = i, ++count;
        return count == 1 ? shown : -1;
    };
    EXPECT_EQ(shownPage(), 0);
    // The strip wraps at both ends: left from page 0 goes to page 3, and right from there returns
    // to page 0.
    strip->SimulateLeftClick();
    EXPECT_EQ(shownPage(), 3);
    strip->SimulateRightClick();
    EXPECT_EQ(shownPage(), 0);

    GameObject* marker = nullptr;
    {
        ConstructionScope scope;
        marker = GameObject::Create("Marker");
        // None of the four tabs stands for audio, so a listener of that type is built by hand and
        // given its own marker.
        GameObject::Create("Audio Tracker")
            ->AddComponent<SettingChangeTrackerListener>()
            ->SetParts(SettingsType::Audio, marker);
    }
    Frames(1);
    EXPECT_FALSE(marker->ActiveSelf());
    StepRight("Camera Noise");
    EXPECT_TRUE(MarkerShown("General Tab"));
    // Announces a change in another category. The audio marker must stay hidden, even though a
    // General edit really is pending.
    SettingsManager::OnRateSettingsChanged.Invoke(true);
    EXPECT_FALSE(marker->ActiveSelf());
}

// The platform switcher keeps the phone layout, so the screen carries the touch rows: option rows with one
// button per option, chosen by a tap, and sliders that take every change.
TEST_F(SettingsScreenTest, OnThePhoneLayoutTheRowsAreTouchRowsAndATapChooses) {
    ASSERT_TRUE(Shown("Canvas Mobile"));
    ASSERT_FALSE(Shown("Canvas PC"));
    std::vector<NimbrelToggleElement*> options;
    std::vector<NimbrelSliderElement*> sliders;
    view->GetGameObject()->GetComponentsInChildren(options, true);
    view->GetGameObject()->GetComponentsInChildren(sliders, true);
    // 15 option rows and 16 sliders make up the 31 rows of the four pages. Inactive objects are
    // included, since three of the pages are hidden.
    ASSERT_EQ(options.size(), 15u);
    ASSERT_EQ(sliders.size(), 16u);
    for (NimbrelToggleElement* row : options)
        EXPECT_NE(dynamic_cast<NimbrelMToggleElement*>(row), nullptr) << row->GetGameObject()->Name();
    for (NimbrelSliderElement* row : sliders)
        EXPECT_NE(dynamic_cast<NimbrelMSliderElement*>(row), nullptr) << row->GetGameObject()->Name();

    // One button shown per option.
    auto buttonsShown = [](const std::string& row) {
        int shown = 0;
        Transform* strip = GameObject::Find(row)->GetTransform()->Find("Options");
        if (!strip) return -1;
        for (int i = 0; i < SettingRows::TOUCH_OPTION_BUTTONS; ++i)
            shown += strip->Find("Option " + std::to_string(i))->GetGameObject()->ActiveInHierarchy();
        return shown;
    };
    EXPECT_EQ(buttonsShown("Language"), 5);
    EXPECT_EQ(buttonsShown("Camera Noise"), 2);

    OpenTab(1);
    // Lets the newly opened page lay itself out before the button's position is read for the tap.
    Frames(2);
    const int before = settings->UnapliedDroneSettings().FlightMode;
    // Picks one of the three modes that differs from the current one: 0 gives 2, 1 gives 0 and 2
    // gives 1. A tap that does nothing therefore cannot pass.
    const int chosen = (before + 2) % 3;
    auto* button = GameObject::Find("Flight Mode")
                       ->GetTransform()
                       ->Find("Options/Option " + std::to_string(chosen))
                       ->GetGameObject()
                       ->GetTransformAs<RectTransform>();
    const Vector2 at = button->WorldRect().Center();
    constexpr int FINGER = 0;
    // Down and up from the same pointer at the same spot form a tap, sent through the event system
    // so that hit testing is covered as well.
    for (PointerPhase phase : {PointerPhase::DOWN, PointerPhase::UP}) {
        PointerEvent touch;
        touch.PointerId = FINGER;
        touch.Position = at;
        touch.Phase = phase;
        EventSystem::Current().ProcessPointer(touch);
    }
    EXPECT_EQ(settings->UnapliedDroneSettings().FlightMode, chosen);
    Frames(2);
    EXPECT_TRUE(Shown("Apply Settings Button"));
}

// A hand-edited file with a choice the screen does not have.
class SettingsScreenOutOfRangeTest : public SettingsScreenTest {
protected:
    // Writes the file before the store verifies it. The folder may not exist yet, and creating one
    // that does is harmless.
    void BeforeVerification() override {
        const std::string path = NimbrelPaths::GetGeneralSettingsFilePath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        GeneralSettings general;
        // Fills every other field with regular values, so the one bad index is all that differs.
        // The row has two options, 0 and 1, which puts 7 well past the end.
        general.FillWithEditorValues();
        general.CameraNoise = 7;
        ASSERT_TRUE(FileSystem::WriteAllText(path, ToJson(general, true)));
    }
};

TEST_F(SettingsScreenOutOfRangeTest, AStoredIndexBeyondTheOptionsShowsClampedAndIsWrittenBackOnRefill) {
    EXPECT_EQ(Row<NimbrelToggleElement>("Camera Noise")->CurrentIndex(), 1);
    // The first fill happens before the rows are hooked, so nothing is written back yet.
    EXPECT_EQ(settings->UnapliedGeneralSettings().CameraNoise, 7);
    // Edit copy and applied record both hold 7, so they compare equal although the row displays 1.
    EXPECT_FALSE(Shown("Apply Settings Button"));
    // Copies the applied 7 back and refills the rows, which are hooked by now. The row clamps to 1
    // and its handler stores that, so the edit copy holds 1 against an applied 7 and a revert ends
    // with a pending change.
    settings->RevertSettings();
    EXPECT_EQ(settings->UnapliedGeneralSettings().CameraNoise, 1);
    EXPECT_TRUE(Shown("Apply Settings Button"));
    EXPECT_TRUE(MarkerShown("General Tab"));
}

}  // namespace
}  // namespace nimbrel::testing
