/*
 * Drives a lesson through its phases and connects it to the panel, the sticks and the drone.
 * Starting it fills the panel, finds the drone's body and enters the intro; Proceed moves it to
 * flight, and a derived lesson's test reports success. Success leads to the end phase within the
 * same call, where held things are released before the finish event is raised. Derived lessons
 * extend the pilot phase by calling the base step first and then freeing their inputs and setting
 * their locks.
 */
#include "training/TrainingBase.h"

#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "race/TrackData.h"
#include "screens/TrainingMenuView.h"
#include "training/TrainingManager.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/MessageWindowParams.h"

namespace nimbrel {
void TrainingBase::OnEnable() {
    Subscribe(true);
}

void TrainingBase::OnDisable() {
    Subscribe(false);
}

// One list serves both directions, so a handler added here is also removed on disable.
void TrainingBase::Subscribe(bool subscribe) {
    MenuUIManager::OnTransitionOutDone.Hook(this, &TrainingBase::OnTransitionOutDone, subscribe);
    MenuUIManager::OnMenuUIStateChanged.Hook(this, &TrainingBase::OnMenuUIStateChanged, subscribe);
    TrainingMenuView::OnProceedClicked.Hook(this, &TrainingBase::OnProceedButtonClicked, subscribe);
}

void TrainingBase::StartTraining() {
    UpdateUI();
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    GameObject* drone = spawner ? spawner->DroneInstance() : nullptr;
    // Stays null when no drone is spawned. The lesson still starts, and tests that use DroneBody()
    // have to check for null.
    _rigidbodyDrone = drone ? drone->GetComponent<Rigidbody>() : nullptr;
    if (!_rigidbodyDrone)
        Log::Error(Str("TrainingBase :: StartTraining :: ", Name(), " has no drone to watch"));
    // The phase is already INTRO by its initial value, so a panel request made by a handler of
    // this event matches the phase it asks for.
    OnTrainingStart.Invoke();
    ChangeTrainingState(TrainingState::INTRO);
}

// Clears the panel first, because empty terms and pictures send nothing and would otherwise leave
// the previous lesson's content standing.
void TrainingBase::UpdateUI() {
    OnClearUI.Invoke();
    OnTitleUpdate.Invoke(LocalizationManager::Translate(_terms.Title));
    OnTextArea1Update.Invoke(LocalizationManager::Translate(_terms.Description1));
    if (!_terms.Instructions.empty())
        OnTrainingInstructionsUpdate.Invoke(LocalizationManager::Translate(_terms.Instructions));
    if (!_terms.Correction.empty())
        OnTrainingCorrectionUpdate.Invoke(LocalizationManager::Translate(_terms.Correction));
    if (!_terms.Description2.empty())
        OnTextArea2Update.Invoke(LocalizationManager::Translate(_terms.Description2));
    // Each picture area sits under its own text column, so a second text never takes the first picture's
    // place.
    UpdateImageArea1();
    UpdateImageArea2();
}

// The reference points into this lesson's own picture set, so it holds only until SetPictures
// replaces that set. Without an input manager the on-screen sticks are chosen.
const std::string& TrainingBase::DevicePicture() const {
    InputManager* input = InputManager::Instance();
    if (input && input->IsAnyJoystickConnected())
        return input->IsJoystickRadio() ? _pictures.TavuController : _pictures.Gamepad;
    return _pictures.Mobile;
}

void TrainingBase::UpdateImageArea1() {
    const std::string& picture = DevicePicture();
    if (!picture.empty()) OnImageArea1Update.Invoke(picture);
}

void TrainingBase::UpdateImageArea2() {
    if (!_pictures.TavuDrone.empty()) OnImageArea2Update.Invoke(_pictures.TavuDrone);
}

// DESTROY is final, but a change to the current phase is not filtered: StartTraining relies on
// this to run the intro steps while the phase is already INTRO. Calls can nest, so after a change
// to SUCCESS the phase is normally DESTROY by the time this returns.
void TrainingBase::ChangeTrainingState(TrainingState state) {
    if (_trainingState == TrainingState::DESTROY) {
        Log::Warning(Str("TrainingBase :: ChangeTrainingState :: ", Name(),
                         " has ended; the change to phase ", static_cast<int>(state), " is ignored"));
        return;
    }
    _trainingState = state;
    OnStateChanged(state);
}

void TrainingBase::OnStateChanged(TrainingState state) {
    switch (state) {
        case TrainingState::INTRO:
            OnIntroState();
            break;
        case TrainingState::PILOT:
            OnPilotState();
            break;
        case TrainingState::SUCCESS:
            OnSuccessState();
            break;
        case TrainingState::DESTROY:
            OnDestroyState();
            break;
    }
}

// Parks the drone with its inputs frozen, armed and in Acro. Missing sticks are only logged and
// the placement still goes ahead; a missing track ends the step before the drone is moved or
// locked.
void TrainingBase::OnIntroState() {
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        sticks->FreezeAll(true);
        sticks->SetArmedStatus(true, true);
        ForceFlightMode(DroneFlightMode::ACRO);
    } else {
        Log::Error("TrainingBase :: OnIntroState :: no stick pipeline to freeze");
    }
    TrainingManager* manager = TrainingManager::Instance();
    const TrackData* track = manager ? manager->LoadedTrack() : nullptr;
    if (!track) {
        Log::Error(Str("TrainingBase :: OnIntroState :: no track is loaded; ", Name(),
                       " leaves the drone where it is"));
        return;
    }
    // The lock is set from the placement callback, so it is dropped if the pilot phase has begun
    // by then.
    PlaceDrone(track->DronePosition.ToVector3(), track->DroneRotation.ToQuaternion(), LOCK_ALL,
               TrainingState::INTRO);
}

void TrainingBase::OnPilotState() {
    SetActiveTrainingObject.Invoke(true);
    if (TrainingManager* manager = TrainingManager::Instance())
        manager->RequestFlightScreen();
    else
        Log::Error("TrainingBase :: OnPilotState :: no training manager to show the flight");
    // Undoes the intro's full lock. A derived lesson that needs its own locks sets them after this
    // call, or they would be cleared here.
    SetDroneConstraints(LOCK_NONE);
}

// Hides the training display and moves straight on, so SUCCESS lasts no longer than this call.
void TrainingBase::OnSuccessState() {
    SetActiveTrainingObject.Invoke(false);
    ChangeTrainingState(TrainingState::DESTROY);
}

// The finish event comes last because the manager answers it by starting the next lesson, whose
// intro freezes the sticks and locks the drone again. Unfreezing after that would undo the new
// lesson's setup.
void TrainingBase::OnDestroyState() {
    ReleaseHeld();
    if (JoystickManager* sticks = JoystickManager::Instance()) sticks->FreezeAll(false);
    SetDroneConstraints(LOCK_NONE);
    OnTrainingFinish.Invoke();
}

void TrainingBase::OnProceedButtonClicked() {
    // The panel, and so Proceed, belongs to the intro; a second press in the same frame finds the lesson
    // already on.
    if (_trainingState != TrainingState::INTRO) return;
    InputManager* input = InputManager::Instance();
    JoystickManager* sticks = JoystickManager::Instance();
    // The stick value is mapped to 0..1 first: -0.9 becomes 0.05 and passes, -0.6 becomes 0.2 and
    // brings up the warning, leaving the lesson in its intro. Without a connected controller the
    // throttle is not checked.
    if (input && input->IsAnyJoystickConnected() && sticks &&
        static_cast<double>(Normalize(sticks->NormalizedThrottle())) > THROTTLE_WARNING_LEVEL) {
        TrainingManager* manager = TrainingManager::Instance();
        MessageWindowManager* windows = MessageWindowManager::Instance();
        if (windows)
            windows->Show(
                MessageWindowParams::Warning(manager ? manager->termThrottlePosition : std::string())
                    .Build());
        else
            Log::Warning("TrainingBase :: OnProceedButtonClicked :: throttle up, and no window to say so");
        return;
    }
    ChangeTrainingState(TrainingState::PILOT);
}

// Brings the panel back after a restart during the intro; in flight nothing is requested here.
void TrainingBase::OnTransitionOutDone(MenuUIState oldState) {
    if (oldState != MenuUIState::RESTART_SCENE_SCREEN || _trainingState != TrainingState::INTRO) return;
    if (TrainingManager* manager = TrainingManager::Instance()) manager->RequestLessonPanel();
}

void TrainingBase::OnMenuUIStateChanged(MenuUIState, MenuUIState newState) {
    // In the intro every input is frozen and only the panel's Proceed moves on, so the flight screen without
    // the panel (after Resume, Escape or a closed message window) would strand the pilot; in flight the
    // panel's Proceed does nothing, so the panel (going back from the pause menu) would strand them too.
    TrainingManager* manager = TrainingManager::Instance();
    if (!manager) return;
    if (newState == MenuUIState::IN_GAME_SCREEN && _trainingState == TrainingState::INTRO)
        manager->RequestLessonPanel(true);
    else if (newState == MenuUIState::TRAINING_IN_GAME_MENU_SCREEN && _trainingState == TrainingState::PILOT)
        manager->RequestFlightScreen(true);
}

Rigidbody* TrainingBase::DroneBody() const {
    return _rigidbodyDrone.Get();
}

void TrainingBase::PlaceDrone(Vector3 position, Quaternion rotation, int locks, TrainingState phase) {
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    if (!spawner) {
        Log::Error("TrainingBase :: PlaceDrone :: no drone spawner");
        return;
    }
    // The callback may run after this lesson is gone, so it holds a Ref instead of the bare
    // pointer and resolves it only when called.
    Ref<TrainingBase> lesson = this;
    spawner->SetDronePosition(position, rotation, [lesson, locks, phase] {
        TrainingBase* still = lesson.Get();
        if (still && still->_trainingState == phase) SetDroneConstraints(locks);
    });
}

void TrainingBase::ForceFlightMode(DroneFlightMode mode) {
    if (JoystickManager* sticks = JoystickManager::Instance())
        sticks->UpdateFlightModeAndRaiseEvent(static_cast<int>(mode), true);
}

// Does nothing while no drone is spawned, so callers need no check of their own.
void TrainingBase::SetDroneConstraints(int locks) {
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    if (spawner && spawner->DroneInstance()) spawner->SetDroneConstraints(locks);
}

// Without an application manager the flight counts as running.
bool TrainingBase::IsPaused() {
    ApplicationManager* application = ApplicationManager::Instance();
    return application && application->IsPaused();
}

}  // namespace nimbrel
