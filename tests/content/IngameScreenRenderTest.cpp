// Pictures of the in-flight display over the Stadium as the drone's FPV camera sees it: the free-flight,
// racing and training layouts with their warnings and panels, in English and in German (the longest words).
// Someone looks at them for clipped or overlapping text and colours that do not read over the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "content/ContentNames.h"
#include "content/IngameScreenContent.h"
#include "content/OverlayContent.h"
#include "content/RaceContent.h"
#include "content/TouchControlsContent.h"
#include "content/TrainingContent.h"
#include "content/TrainingPanelContent.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/TableLocalization.h"
#include "engine/platform/Localization.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "race/MapBoundsController.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackHighscoreController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "screens/IngameScreen.h"
#include "support/DataPackageCopy.h"
#include "support/FlightManagers.h"
#include "support/PixelCount.h"
#include "training/TrainingBase.h"
#include "training/YawThrottleTraining.h"

namespace nimbrel::testing {
namespace {

// Both the size the fixture renders at and, through SCREEN, the size the pixel comparison works
// with, so the two cannot drift apart.
constexpr int WIDTH = 1200;
constexpr int HEIGHT = 540;
// Simulated seconds per step. The step counts below follow from it: 60 steps are one second, 30
// half a second.
constexpr float FRAME = 1.0f / 60.0f;
constexpr Vector2 SCREEN{WIDTH, HEIGHT};

// SetUp brings up the managers, the display and the Stadium with its drone. A test then alternates
// between putting the display into a state, by its own methods or by the events it listens to, and
// calling Keep for the picture.
class IngameScreenRender : public SizedRenderTest<WIDTH, HEIGHT> {
protected:
    void SetUp() override {
        SizedRenderTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before anything else is built on top.
        if (HasFatalFailure()) return;
        Localization::SetBackend(nullptr);
        ASSERT_TRUE(InstallLocalizationTables());
        FlightManagers managers = FlightManagers::Create();
        loader = managers.Loader;
        spawner = managers.Spawner;
        settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        settings->VerifyFiles();
        // The verification may need several frames. The loop stops as soon as it is through and
        // gives up after 20 steps, which the assertion below then reports.
        for (int i = 0; i < 20 && !settings->IsVerified(); ++i) engine().Step(FRAME);
        ASSERT_TRUE(settings->IsVerified());
        GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        tracks = RaceContent::CreateTrackManager();
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* screen = GameObject::CreateWith<RectTransform>("Screen", canvas->GetTransform());
        screen->GetTransformAs<RectTransform>()->StretchToParent();
        hud = IngameScreenContent::Build(screen->GetTransformAs<RectTransform>());
        loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
        // The drone appears some frames after the load is requested; one simulated second is
        // allowed for it.
        for (int i = 0; i < 60 && !spawner->DroneInstance(); ++i) engine().Step(FRAME);
        ASSERT_NE(spawner->DroneInstance(), nullptr);
    }
    void TearDown() override {
        SizedRenderTest::TearDown();
        // The backend is set through a static call and would outlive this fixture, so the tables
        // are taken out again for whatever test runs next.
        Localization::SetBackend(nullptr);
    }
    // Replaces the track that stands, if there is one, by the named one and returns when it is
    // ready to be pictured. It reports by a fatal assertion, which leaves only this function, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Fly(const std::string& track) {
        TrackGeneratorController* generator = tracks->TrackGeneratorController();
        // Null on the first call, when there is nothing to clear away. Later calls destroy the old
        // track and step three frames before the new one is generated.
        if (generator->TrackData()) {
            tracks->DestroyTrack(false);
            for (int i = 0; i < 3; ++i) engine().Step(FRAME);
        }
        // The callback may run inside GenerateTrack or during a later step; both work, as the loop
        // looks at the flag before it steps.
        bool done = false;
        tracks->GenerateTrack(*loader->Maps().Find(SceneNames::STADIUM), track, [&] { done = true; });
        // Waits for the track and then also for its highscore to finish loading, for at most 3000
        // steps, which is 50 simulated seconds.
        for (int i = 0; i < 3000 && (!done || tracks->TrackHighscoreController()->IsLoading()); ++i) {
            engine().Step(FRAME);
            // Stepping alone advances only simulated time. The pause lets real time pass as well,
            // at least three seconds over the full count, for work that does not run inside a
            // step.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done) << track;
        for (int i = 0; i < 30; ++i) engine().Step(FRAME);
    }
    // The picture kept, or null.
    std::shared_ptr<Texture2D> Keep(const std::string& name) {
        // One step first, so that what the caller has just changed on the display is in the
        // captured picture.
        engine().Step(FRAME);
        std::shared_ptr<Texture2D> image = renderer().Capture();
        // An ASSERT cannot be used in a function that returns a value, so a failed capture is
        // recorded here and handed on as null.
        EXPECT_NE(image, nullptr);
        if (image)
            image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/IngameScreen_" + name + ".png");
        return image;
    }

    // Constructed with the fixture and therefore in place before SetUp creates the managers.
    DataPackageCopy data;
    SceneLoadManager* loader = nullptr;
    SpawnDroneManager* spawner = nullptr;
    SettingsManager* settings = nullptr;
    TrackManager* tracks = nullptr;
    IngameScreen* hud = nullptr;
};

// Checks no pixels: it passes when every state can be reached and captured. Each language gives
// eight pictures, sixteen in all.
TEST_F(IngameScreenRender, EachLayoutOverTheMapInTwoLanguages) {
    // The rest of the flight screen as the menu scene builds it: the touch controls of a pilot without a
    // controller, the flight overlay shown and the lap overlay.
    auto* screenRect = hud->GetGameObject()->GetTransformAs<RectTransform>();
    // Built once before the language loop, so the second language is shown by the same objects
    // after a switch and not by freshly built ones.
    TouchControlsContent::BuildFlightControls(screenRect).Holder->SetActive(true);
    OverlayContent::BuildFlightOverlay(screenRect, true);
    OverlayContent::BuildLapTimerOverlay(screenRect);
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetLanguageFromTerm(language));
        // Keeps the two languages apart on disk, as in IngameScreen_free_flight_German.png.
        const std::string suffix = std::string("_") + language;

        ASSERT_NO_FATAL_FAILURE(Fly("Stadium Free Flight"));
        // The display is driven by raising the events themselves, so no stick has to be moved and
        // no drone flown to reach the state.
        JoystickManager::OnArmStateUpdate.Invoke(true);
        JoystickManager::OnFlightModeChanged.Invoke(0);
        Keep("free_flight" + suffix);
        // Both warnings at once, the worst case for the centre of the view.
        JoystickManager::OnArmStateFailed.Invoke();
        MapBoundsController::OnDroneBeyondAllowedDistance.Invoke();
        Keep("warnings" + suffix);
        // Withdraws the bounds warning, which would otherwise still be raised when the racing
        // picture is taken.
        MapBoundsController::OnDroneWithinAllowedDistance.Invoke();

        ASSERT_NO_FATAL_FAILURE(Fly("Stadium Sprint"));
        tracks->TrackLapController()->OnRaceStarted.Invoke();
        // Twenty steps let a third of a second of the race pass before the picture.
        for (int i = 0; i < 20; ++i) engine().Step(FRAME);
        tracks->TrackHighscoreController()->OnNoHighscore.Invoke(31.25f);
        Keep("racing" + suffix);
        // Not the lap controller's event: that would keep a time of 0 as the best.
        hud->OnRaceFinishedCallback();

        ASSERT_NO_FATAL_FAILURE(Fly("Training"));
        hud->SetActiveTrainingObject(true);
        hud->UpdateTrainingInstructions(
            LocalizationManager::Translate("Training Menu/Roll Throttle Instructions"));
        hud->SetActiveTrainingCorrection(true);
        hud->UpdateTrainingCorrection(LocalizationManager::Translate("Training Menu/Roll Correction"));
        hud->SetActiveRollThrottleTrainingObjective(true);
        // The reset matters in the second language, where the same display still carries the marks
        // of the first. Only the right side is completed afterwards, so one picture shows a
        // finished and an open side.
        hud->ResetRollThrottleTrainingObjective();
        hud->OnRollThrottleTrainingRightSideComplete();
        hud->UpdateRollThrottleTrainingDronePosition(20);
        Keep("training_roll_throttle" + suffix);
        // Each objective is switched off before the next one is switched on, so that no two of
        // them share a picture.
        hud->SetActiveRollThrottleTrainingObjective(false);
        hud->SetActiveTrainingCorrection(false);
        hud->SetActiveThrottleTrainingObjective(true);
        // The altitude of 12 set below lies 7 above the lower bound in a band 15 high, just under
        // its middle.
        hud->SetThrottleTrainingBounds(5, 20);
        hud->UpdateThrottleTrainingDroneAltitude(12);
        hud->UpdateThrottleTrainingTimeLeft(10);
        hud->UpdateTrainingInstructions(
            LocalizationManager::Translate("Training Menu/Throttle Instructions"));
        Keep("training_throttle" + suffix);
        hud->SetActiveThrottleTrainingObjective(false);
        hud->SetActiveYawTrainingObjective(true);
        hud->ResetYawTrainingObjective();
        hud->OnYawTrainingLeftTurnComplete();
        Keep("training_yaw" + suffix);
        hud->SetActiveYawTrainingObjective(false);
        hud->SetActiveYawThrottleTrainingObjective(true);
        // Both yaw lessons use this one reset. It clears the left turn completed for the previous
        // picture before the right turn is marked.
        hud->ResetYawTrainingObjective();
        hud->OnYawTrainingRightTurnComplete();
        // Taken from the lesson's own constants, so the picture follows if the band is changed
        // there.
        hud->SetYawThrottleTrainingBounds(YawThrottleTraining::HEIGHT_BAND_LOWER,
                                          YawThrottleTraining::HEIGHT_BAND_UPPER);
        hud->UpdateYawThrottleTrainingDroneAltitude(8);
        hud->UpdateTrainingInstructions(
            LocalizationManager::Translate("Training Menu/Yaw Throttle Instructions"));
        Keep("training_yaw_throttle" + suffix);
        hud->SetActiveYawThrottleTrainingObjective(false);
        hud->SetActiveFlightModesTrainingObjective(true);
        hud->UpdateFlightModesTrainingFlightMode();
        hud->UpdateFlightModesTrainingTimeLeft(30);
        Keep("training_flight_modes" + suffix);
        hud->SetActiveFlightModesTrainingObjective(false);
    }
}

// The lesson panel as each lesson fills it through its own steps, over the parked drone's view, with no
// controller connected (the on-screen sticks' pictures). Each lesson shows two different pictures, each
// drawn inside the panel under its text column, clear of the texts and the button.
TEST_F(IngameScreenRender, TheLessonPanelOfEveryLessonInTwoLanguages) {
    ASSERT_NO_FATAL_FAILURE(Fly("Training"));
    // Hides the flight display, leaving the lesson panel alone over the camera's view.
    hud->GetGameObject()->GetTransform()->Find("HUD")->GetGameObject()->SetActive(false);
    GameObject* screen = GameObject::CreateWith<RectTransform>("Panel Screen", hud->GetTransform()->Parent());
    screen->GetTransformAs<RectTransform>()->StretchToParent();
    // Black at 35 percent opacity, dimming the view behind the panel. It is present in both the
    // empty and the filled picture, so it does not count as a change between them.
    screen->AddComponent<Image>()->SetColor({0, 0, 0, 0.35f});
    TrainingPanelContent::Build(screen->GetTransformAs<RectTransform>());
    Transform* panel = screen->GetTransform()->Find("Lesson Panel");
    ASSERT_NE(panel, nullptr);
    auto rectOf = [](Transform* t) {
        return t->GetGameObject()->GetTransformAs<RectTransform>()->WorldRect();
    };
    for (const char* language : {"English", "German"})
        for (const std::string& lesson : TrainingContent::Sequence()) {
            SCOPED_TRACE(std::string(language) + " " + lesson);
            ASSERT_TRUE(Localization::SetLanguageFromTerm(language));
            // Empties the panel of the previous lesson. The picture taken after it is the baseline
            // for this lesson, so a difference in the filled one comes from what the lesson put
            // there.
            TrainingBase::OnClearUI.Invoke();
            for (int i = 0; i < 3; ++i) engine().Step(FRAME);
            const std::shared_ptr<Texture2D> empty = Keep("lesson_panel_empty");
            ASSERT_NE(empty, nullptr);
            GameObject* object = Instantiate(lesson);
            ASSERT_NE(object, nullptr);
            object->GetComponent<TrainingBase>()->UpdateUI();
            // The lesson object is only needed to fill the panel. The checks below rely on the
            // contents staying in place after it is gone.
            Destroy(object);
            for (int i = 0; i < 5; ++i) engine().Step(FRAME);
            // Cuts the seven characters of "Lesson " off the front, so every name in the sequence
            // has to begin with them: "Lesson Yaw Throttle" would become "Yaw_Throttle" in the
            // file name.
            std::string name = lesson.substr(std::string("Lesson ").size());
            std::replace(name.begin(), name.end(), ' ', '_');
            const std::shared_ptr<Texture2D> filled = Keep("lesson_panel_" + name + "_" + language);
            ASSERT_NE(filled, nullptr);

            std::vector<std::string> shown;
            for (const char* area : {"Image Area 1", "Image Area 2"}) {
                SCOPED_TRACE(area);
                Transform* holder = panel->Find(area);
                // Exactly one: none means the lesson set no picture, and two would mean that the
                // previous lesson's picture survived the clearing.
                ASSERT_EQ(holder->ChildCount(), 1);
                shown.push_back(holder->GetChild(0)->GetGameObject()->Name());
                const Rect picture = rectOf(holder->GetChild(0));
                EXPECT_GT(picture.width, 200) << "readable at the panel's size";
                // The intersection keeps the full size only if the picture lies wholly within the
                // panel: one 300 wide that sticks out by 20 would come back as 280.
                EXPECT_EQ(Rect::Intersect(picture, rectOf(panel)).Size(), picture.Size())
                    << "inside the panel";
                for (const char* other : {"Title", "Text Area 1", "Text Area 2", "Proceed"})
                    EXPECT_FALSE(picture.Overlaps(rectOf(panel->Find(other)))) << other;
                // The rectangles above would be right even for a picture that never reaches the
                // screen. More than 300 pixels have to differ from the empty panel within its
                // area.
                EXPECT_GT(CountChangedPixels(*empty, *filled, SCREEN, picture, 40), 300) << "drawn";
            }
            // Both entries exist here, since a failed count in the loop above would already have
            // left the test.
            EXPECT_NE(shown[0], shown[1]) << "never the same picture twice";
        }
}

}  // namespace
}  // namespace nimbrel::testing
