/*
 * Runs the lesson sequence on a training track and puts the pilot's own settings back afterwards.
 * A finished loading transition starts the process: the flight mode and rates are kept, Beginner
 * rates are applied and the first lesson is created. Each lesson's finish event leads to the next
 * one, and after the last the scene is asked to unload; the end event from the track manager then
 * cleans up. Screen changes for the lessons go through one request at a time, which waits for
 * running transitions. The lesson index is -1 exactly while no process is under way.
 */
#include "training/TrainingManager.h"

#include "controls/JoystickManager.h"
#include "core/MenuUIManager.h"
#include "core/SettingsManager.h"
#include "drone/RatesManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "race/TrackData.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "training/TrainingBase.h"

namespace nimbrel {
void TrainingManager::OnEnable() {
    Subscribe(true);
}

void TrainingManager::OnDisable() {
    Subscribe(false);
}

void TrainingManager::Subscribe(bool subscribe) {
    MenuUIManager::OnTransitionOutDone.Hook(this, &TrainingManager::BeginTrainingProcess, subscribe);
    TrackManager::OnEndTrainingProcess.Hook(this, &TrainingManager::EndTrainingProcess, subscribe);
}

// A link that has been set takes precedence over the track manager, here and in the three methods
// below. Null means that no track is available.
const TrackData* TrainingManager::LoadedTrack() const {
    if (_trackLinks.LoadedTrack) return _trackLinks.LoadedTrack();
    TrackManager* tracks = TrackManager::Instance();
    TrackGeneratorController* generator = tracks ? tracks->TrackGeneratorController() : nullptr;
    return generator ? generator->TrackData() : nullptr;
}

bool TrainingManager::IsTrackLoading() const {
    if (_trackLinks.IsTrackLoading) return _trackLinks.IsTrackLoading();
    TrackManager* tracks = TrackManager::Instance();
    TrackGeneratorController* generator = tracks ? tracks->TrackGeneratorController() : nullptr;
    return generator && generator->IsLoading();
}

// Does not check for a running load itself; the caller has to wait for that first. The old track
// is destroyed before the new one is generated on the same map.
void TrainingManager::ReplaceTrack(const std::string& trackName) const {
    if (_trackLinks.ReplaceTrack) {
        _trackLinks.ReplaceTrack(trackName);
        return;
    }
    TrackManager* tracks = TrackManager::Instance();
    if (!tracks) {
        Log::Error(Str("TrainingManager :: ReplaceTrack :: no track manager to load '", trackName, "'"));
        return;
    }
    tracks->DestroyTrack(false);
    tracks->GenerateTrack(tracks->Map(), trackName, {});
}

// The event belongs to the lap controller or to the link's provider, so the caller must not delete
// it. It is null when there is no lap controller.
Event<>* TrainingManager::RaceFinishedEvent() const {
    if (_trackLinks.RaceFinished) return _trackLinks.RaceFinished();
    TrackManager* tracks = TrackManager::Instance();
    TrackLapController* lap = tracks ? tracks->TrackLapController() : nullptr;
    return lap ? &lap->OnRaceFinished : nullptr;
}

// Begins only when no process is under way, the loading screen is the one reported and the loaded
// track is a training track. The index stays at the last lesson until EndTrainingProcess resets
// it, so a repeated event cannot start the sequence twice.
void TrainingManager::BeginTrainingProcess(MenuUIState newState) {
    if (_currentTrainingIndex != -1) return;
    if (newState != MenuUIState::LOADING_SCENE_SCREEN) return;
    const TrackData* track = LoadedTrack();
    if (!track || track->TrackType != TrackType::TRAINING) return;
    if (_trainingSequence.empty()) {
        Log::Error(
            "TrainingManager :: BeginTrainingProcess :: the training sequence is empty; no lesson runs");
        return;
    }
    OnTrainingProcessBegin.Invoke();
    // Has to run before the first lesson, whose intro already forces Acro; the kept mode would
    // otherwise be the lesson's.
    KeepPilotsFlightMode();
    SetCustomTrainingRates();
    NextTraining();
}

// Uses the first rate profile as the Beginner preset, which is why an empty profile list has to be
// turned away before front() is called.
void TrainingManager::SetCustomTrainingRates() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings || settings->RateProfiles().empty()) {
        Log::Error(
            "TrainingManager :: SetCustomTrainingRates :: no rate presets; training flies the pilot's rates");
        return;
    }
    // A second swap must not take the Beginner copy for the pilot's rates.
    if (!_originalRateSettings) _originalRateSettings = settings->RateSettings();
    settings->KeepRateSettingsInFile(_originalRateSettings);
    RateSettings beginner;
    beginner.DeepCopyFrom(settings->RateProfiles().front());
    ApplyRates(beginner);
    OnRateSettingsChanged.Invoke();
}

// Does nothing when no rates were kept, so it can be called when training never began. If the
// settings store is missing, the kept rates stay for a later call.
void TrainingManager::RestoreOriginalRates() {
    if (!_originalRateSettings) return;
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) {
        Log::Error("TrainingManager :: RestoreOriginalRates :: no settings store");
        return;
    }
    // Copied out before the reset, which destroys the value held in the optional.
    const RateSettings original = *_originalRateSettings;
    _originalRateSettings.reset();
    settings->KeepRateSettingsInFile(std::nullopt);
    ApplyRates(original);
    // Leaves a file that already holds these values untouched.
    settings->UpdateRateSettingsJSONFile();
    OnRateSettingsChanged.Invoke();
}

// Expects the settings manager to exist: both callers check it before they get here. The curves
// are rebuilt from the same values, so flight and settings agree.
void TrainingManager::ApplyRates(const RateSettings& rates) {
    SettingsManager* settings = SettingsManager::Instance();
    settings->SetRateSettings(rates);
    // No edit is pending here (the settings screen reverts when left), so the edit copy follows; otherwise
    // the curves would follow a stale edit copy as soon as the settings screen runs its change checks.
    settings->UnapliedRateSettings() = rates;
    if (RatesManager* curves = RatesManager::Instance())
        curves->GenerateGraphs(rates.PitchRate, rates.RollRate, rates.YawRate, rates.ThrottleRate);
    else
        Log::Error("TrainingManager :: no rate curves to rebuild");
}

void TrainingManager::KeepPilotsFlightMode() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings || !settings->IsVerified()) {
        Log::Error(
            "TrainingManager :: KeepPilotsFlightMode :: no settings loaded; the flight mode is not kept");
        return;
    }
    // Lessons force the modes they teach; a second begin must not take a forced mode for the pilot's.
    if (!_originalFlightMode) _originalFlightMode = settings->DroneSettings().FlightMode;
    settings->KeepFlightModeInFile(_originalFlightMode);
}

// Clearing the kept mode makes a second call do nothing and lets the next process keep a fresh
// one.
void TrainingManager::RestorePilotsFlightMode() {
    if (!_originalFlightMode) return;
    const int original = *_originalFlightMode;
    _originalFlightMode.reset();
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) {
        Log::Error("TrainingManager :: RestorePilotsFlightMode :: no settings store");
        return;
    }
    settings->KeepFlightModeInFile(std::nullopt);
    // With sticks present the mode goes through them and its event is raised. Without them the
    // setting is written and saved directly.
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        sticks->UpdateFlightModeAndRaiseEvent(original, true);
        return;
    }
    settings->DroneSettings().FlightMode = original;
    settings->UpdateDroneSettingsJSONFile();
}

// Usually runs inside the finishing lesson's own finish event. That works because the old object
// is only removed at the end of the frame, so the lesson's calls can still return.
void TrainingManager::NextTraining() {
    DestroyTrainingObject();
    const int count = static_cast<int>(_trainingSequence.size());
    // The index is raised before it is used: from -1 the first lesson is 0. With three lessons and
    // a broken template at 1, finishing lesson 0 goes on to lesson 2.
    while (++_currentTrainingIndex < count) {
        TrainingBase* lesson = CreateTrainingObject();
        if (!lesson) continue;
        // Hooked before the start, because StartTraining raises the start event that brings up the
        // panel.
        HookLesson(*lesson, true);
        lesson->StartTraining();
        return;
    }
    // Only broken templates were left: the sequence ends as after its last lesson.
    _currentTrainingIndex = count - 1;
    if (!MenuUIManager::RequestMenuUIState(MenuUIState::UNLOADING_SCENE_SCREEN))
        Log::Error("TrainingManager :: no menu manager to change the screen");
}

// The index must lie within the sequence; the loop in NextTraining sees to that. On failure
// _currentTraining stays empty and a half-usable object is destroyed.
TrainingBase* TrainingManager::CreateTrainingObject() {
    const std::string& name = _trainingSequence[static_cast<size_t>(_currentTrainingIndex)];
    GameObject* object = Instantiate(name, GetTransform());
    TrainingBase* lesson = object ? object->GetComponent<TrainingBase>() : nullptr;
    if (!lesson) {
        Log::Error(Str("TrainingManager :: CreateTrainingObject :: lesson template '", name,
                       object ? "' carries no lesson" : "' is missing", "; it is skipped"));
        if (object) Destroy(object);
        return nullptr;
    }
    _currentTraining = lesson;
    return lesson;
}

// The reference is cleared and the events unhooked before the object is destroyed, so a lesson on
// its way out can no longer advance the sequence.
void TrainingManager::DestroyTrainingObject() {
    TrainingBase* lesson = _currentTraining.Get();
    _currentTraining.Reset();
    if (!lesson) return;
    HookLesson(*lesson, false);
    // Disables it at once, so it hears nothing more; the object goes at the end of the frame.
    Destroy(lesson->GetGameObject());
}

void TrainingManager::HookLesson(TrainingBase& lesson, bool hook) {
    lesson.OnTrainingStart.Hook(this, &TrainingManager::OnTrainingStartCallback, hook);
    lesson.OnTrainingFinish.Hook(this, &TrainingManager::OnTrainingFinishCallback, hook);
}

void TrainingManager::OnTrainingStartCallback() {
    RequestLessonPanel();
}

void TrainingManager::RequestLessonPanel(bool afterThisChange) {
    RequestScreen(MenuUIState::TRAINING_IN_GAME_MENU_SCREEN, TrainingState::INTRO, afterThisChange);
}

void TrainingManager::RequestFlightScreen(bool afterThisChange) {
    RequestScreen(MenuUIState::IN_GAME_SCREEN, TrainingState::PILOT, afterThisChange);
}

// Changes the screen at once if no transition is running and the caller is not inside a change;
// otherwise a routine carries the request, tied to the current lesson and phase.
void TrainingManager::RequestScreen(MenuUIState screen, TrainingState phase, bool afterThisChange) {
    MenuUIManager* menu = MenuUIManager::Instance();
    if (!menu) {
        Log::Error(Str("TrainingManager :: no menu manager to show ", MenuUIStateName(screen)));
        return;
    }
    // The later request is the one that holds: a Proceed replaces a panel still waiting, and so on.
    StopRoutine(_screenRequest);
    if (!afterThisChange && !menu->IsTransitionInProgress()) {
        menu->ChangeMenuUIState(screen);
        return;
    }
    _screenRequest = StartRoutine(RequestScreenWhenIdle(_currentTraining, screen, phase, afterThisChange));
}

// For example, a flight screen request that waited while the pilot opened another menu is dropped,
// and so is a panel request once the unloading screen is showing.
bool TrainingManager::IsScreenStillWanted(MenuUIState screen, MenuUIState current) {
    // The flight may have been left meanwhile; only a lesson whose flight is still on gets its panel back,
    // and the flight screen replaces only the panel, never a menu the pilot opened since.
    if (screen == MenuUIState::IN_GAME_SCREEN) return current == MenuUIState::TRAINING_IN_GAME_MENU_SCREEN;
    return current == MenuUIState::IN_GAME_SCREEN || current == MenuUIState::TRAINING_IN_GAME_MENU_SCREEN ||
           current == MenuUIState::LOADING_SCENE_SCREEN;
}

Routine TrainingManager::RequestScreenWhenIdle(Ref<TrainingBase> lesson, MenuUIState screen,
                                               TrainingState phase, bool afterThisChange) {
    // A request made while a change is being announced waits for the fades that change starts.
    if (afterThisChange) co_await NextFrame();
    // The menu manager is looked up again on each pass because it may disappear between frames;
    // the loop then ends and the check below gives up.
    while (MenuUIManager::Instance() && MenuUIManager::Instance()->IsTransitionInProgress())
        co_await NextFrame();
    // Everything may have changed during the wait. The request counts only if its lesson is alive,
    // still the current one and in the phase it was made for: a panel request from INTRO is
    // dropped once the lesson is in PILOT.
    TrainingBase* still = lesson.Get();
    MenuUIManager* menu = MenuUIManager::Instance();
    if (!menu || !still || still != _currentTraining.Get() || still->State() != phase) co_return;
    if (IsScreenStillWanted(screen, menu->CurrentMenuUIState())) menu->ChangeMenuUIState(screen);
}

// With three lessons, finishing index 0 or 1 goes on and finishing index 2 asks for the unloading
// screen. The last lesson's object stays until EndTrainingProcess destroys it.
void TrainingManager::OnTrainingFinishCallback() {
    const int last = static_cast<int>(_trainingSequence.size()) - 1;
    if (_currentTrainingIndex < last)
        NextTraining();
    else if (!MenuUIManager::RequestMenuUIState(MenuUIState::UNLOADING_SCENE_SCREEN))
        Log::Error("TrainingManager :: no menu manager to change the screen");
}

// Also handles training left in the middle of a lesson. The waiting screen request is stopped
// first so that it cannot bring a lesson screen back during the cleanup.
void TrainingManager::EndTrainingProcess() {
    StopRoutine(_screenRequest);
    TrainingBase* lesson = _currentTraining.Get();
    // A lesson in DESTROY has already released what it held, so only an unfinished one is released
    // here.
    if (lesson && lesson->State() != TrainingState::DESTROY) lesson->ReleaseHeld();
    DestroyTrainingObject();
    _currentTrainingIndex = -1;
    RestoreOriginalRates();
    // After the lesson's own release, which may force a mode of its own.
    RestorePilotsFlightMode();
    OnTrainingProcessEnd.Invoke();
    // A lesson left midway never runs its own DESTROY steps, so the inputs it kept frozen and the
    // drone's axis locks are freed here.
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        sticks->FreezeArm(false);
        sticks->FreezeFlightMode(false);
        sticks->FreezeThrottle(false);
        sticks->FreezeYaw(false);
        sticks->FreezePitch(false);
        sticks->FreezeRoll(false);
    }
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    if (spawner && spawner->DroneInstance()) spawner->SetDroneConstraints(0);
}

}  // namespace nimbrel
