// Pictures of the in-flight display over the Stadium as the drone's FPV camera sees it: the free-flight,
// racing and training layouts with their warnings and panels, in English and in German (the longest words).
// Someone looks at them for clipped or overlapping text and colours that do not read over the map.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/ContentNames.h"
#include "content/IngameScreenContent.h"
#include "content/RaceContent.h"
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
#include "training/TrainingBase.h"

namespace nimbrel::testing {
namespace {

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 540;
constexpr float FRAME = 1.0f / 60.0f;

class IngameScreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        RenderQuality::Reset();
        RenderSettings::Reset();
        engine = std::make_unique<Engine>();
        window = OpenTestWindow(WIDTH, HEIGHT);
        ASSERT_NE(window, nullptr) << "no GL ES 3 context: SDL_VIDEODRIVER=offscreen needs Mesa's EGL";
        renderer = &engine->GetSystem<RenderSystem>();
        Localization::SetBackend(nullptr);
        ASSERT_TRUE(InstallLocalizationTables());
        FlightManagers managers = FlightManagers::Create();
        loader = managers.Loader;
        spawner = managers.Spawner;
        settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        settings->VerifyFiles();
        for (int i = 0; i < 20 && !settings->IsVerified(); ++i) engine->Step(FRAME);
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
        for (int i = 0; i < 60 && !spawner->DroneInstance(); ++i) engine->Step(FRAME);
        ASSERT_NE(spawner->DroneInstance(), nullptr);
    }
    void TearDown() override {
        engine.reset();
        window.reset();
        Localization::SetBackend(nullptr);
        RenderQuality::Reset();
        RenderSettings::Reset();
    }
    void Fly(const std::string& track) {
        TrackGeneratorController* generator = tracks->TrackGeneratorController();
        if (generator->TrackData()) {
            tracks->DestroyTrack(false);
            for (int i = 0; i < 3; ++i) engine->Step(FRAME);
        }
        bool done = false;
        tracks->GenerateTrack(*loader->Maps().Find(SceneNames::STADIUM), track, [&] { done = true; });
        for (int i = 0; i < 3000 && (!done || tracks->TrackHighscoreController()->IsLoading()); ++i) {
            engine->Step(FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done) << track;
        for (int i = 0; i < 30; ++i) engine->Step(FRAME);
    }
    void Keep(const std::string& name) {
        engine->Step(FRAME);
        std::shared_ptr<Texture2D> image = renderer->Capture();
        ASSERT_NE(image, nullptr);
        image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/IngameScreen_" + name + ".png");
    }

    DataPackageCopy data;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    RenderSystem* renderer = nullptr;
    SceneLoadManager* loader = nullptr;
    SpawnDroneManager* spawner = nullptr;
    SettingsManager* settings = nullptr;
    TrackManager* tracks = nullptr;
    IngameScreen* hud = nullptr;
};

TEST_F(IngameScreenRender, EachLayoutOverTheMapInTwoLanguages) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetLanguageFromTerm(language));
        const std::string suffix = std::string("_") + language;

        ASSERT_NO_FATAL_FAILURE(Fly("Stadium Free Flight"));
        JoystickManager::OnArmStateUpdate.Invoke(true);
        JoystickManager::OnFlightModeChanged.Invoke(0);
        Keep("free_flight" + suffix);
        // Both warnings at once, the worst case for the centre of the view.
        JoystickManager::OnArmStateFailed.Invoke();
        MapBoundsController::OnDroneBeyondAllowedDistance.Invoke();
        Keep("warnings" + suffix);
        MapBoundsController::OnDroneWithinAllowedDistance.Invoke();

        ASSERT_NO_FATAL_FAILURE(Fly("Stadium Sprint"));
        tracks->TrackLapController()->OnRaceStarted.Invoke();
        for (int i = 0; i < 20; ++i) engine->Step(FRAME);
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
        hud->ResetRollThrottleTrainingObjective();
        hud->OnRollThrottleTrainingRightSideComplete();
        hud->UpdateRollThrottleTrainingDronePosition(20);
        Keep("training_roll_throttle" + suffix);
        hud->SetActiveRollThrottleTrainingObjective(false);
        hud->SetActiveTrainingCorrection(false);
        hud->SetActiveThrottleTrainingObjective(true);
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
        hud->SetActiveFlightModesTrainingObjective(true);
        hud->UpdateFlightModesTrainingFlightMode();
        hud->UpdateFlightModesTrainingTimeLeft(30);
        Keep("training_flight_modes" + suffix);
        hud->SetActiveFlightModesTrainingObjective(false);
    }
}

// The lesson panel as the flight-modes lesson fills it, over the parked drone's view.
TEST_F(IngameScreenRender, TheLessonPanelInTwoLanguages) {
    ASSERT_NO_FATAL_FAILURE(Fly("Training"));
    hud->GetGameObject()->GetTransform()->Find("HUD")->GetGameObject()->SetActive(false);
    GameObject* screen = GameObject::CreateWith<RectTransform>("Panel Screen", hud->GetTransform()->Parent());
    screen->GetTransformAs<RectTransform>()->StretchToParent();
    screen->AddComponent<Image>()->SetColor({0, 0, 0, 0.35f});
    TrainingPanelContent::Build(screen->GetTransformAs<RectTransform>());
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetLanguageFromTerm(language));
        auto t = [](const char* term) { return LocalizationManager::Translate(term); };
        TrainingBase::OnClearUI.Invoke();
        TrainingBase::OnTitleUpdate.Invoke(t("Training Menu/Flight Modes Title"));
        TrainingBase::OnTextArea1Update.Invoke(t("Training Menu/Flight Modes Description 1"));
        TrainingBase::OnTextArea2Update.Invoke(t("Training Menu/Flight Modes Description 2"));
        TrainingBase::OnImageArea1Update.Invoke("Training Picture Mobile");
        TrainingBase::OnImageArea2Update.Invoke("Training Picture Drone");
        for (int i = 0; i < 5; ++i) engine->Step(FRAME);
        Keep(std::string("lesson_panel_") + language);
    }
}

}  // namespace
}  // namespace nimbrel::testing
