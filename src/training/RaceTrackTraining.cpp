/*
 * Swaps in the race track when PILOT begins and waits for the manager's race-finished event to end
 * the lesson. Both track changes are coroutines that wait for a running load, so the phase steps
 * that start them return without waiting for the new track. At DESTROY a second routine is started
 * to bring the training track back, and it gives way when the scene is being unloaded.
 */
#include "training/RaceTrackTraining.h"

#include "controls/JoystickManager.h"
#include "core/MenuUIManager.h"
#include "training/TrainingManager.h"

namespace nimbrel {

void RaceTrackTraining::OnEnable() {
    TrainingBase::OnEnable();
    TrainingManager* manager = TrainingManager::Instance();
    // The event's address is kept so that OnDisable unsubscribes from the very event used here
    // without asking the manager again; null means nothing was subscribed.
    _raceFinished = manager ? manager->RaceFinishedEvent() : nullptr;
    if (_raceFinished) _raceFinished->Add(this, &RaceTrackTraining::OnRaceFinished);
}

void RaceTrackTraining::OnDisable() {
    TrainingBase::OnDisable();
    if (_raceFinished) _raceFinished->Remove(this, &RaceTrackTraining::OnRaceFinished);
    _raceFinished = nullptr;
}

void RaceTrackTraining::OnPilotState() {
    TrainingBase::OnPilotState();
    _trackSwap = StartRoutine(ReplaceTrackRoutine(RACE_TRACK_NAME));
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        sticks->FreezeThrottle(false);
        sticks->FreezeYaw(false);
        sticks->FreezePitch(false);
        sticks->FreezeRoll(false);
    }
}

void RaceTrackTraining::OnRaceFinished() {
    // A race finished in another phase is ignored, so it can neither skip the intro nor end the
    // lesson twice.
    if (State() == TrainingState::PILOT) ChangeTrainingState(TrainingState::SUCCESS);
}

void RaceTrackTraining::OnDestroyState() {
    // Started before the base raises OnTrainingFinish. The routine's first act is to wait a frame,
    // so no track is replaced while the end of the lesson is still being reported.
    StartRoutine(DestroyTrackCoroutine());
    TrainingBase::OnDestroyState();
}

// The name is taken by value because the routine may be suspended for many frames, and a reference
// could outlive the caller's string.
Routine RaceTrackTraining::ReplaceTrackRoutine(std::string trackName) {
    TrainingManager* manager = TrainingManager::Instance();
    if (!manager) co_return;
    while (manager->IsTrackLoading()) {
        co_await NextFrame();
        // The manager may have gone during the wait, so it is fetched again after each frame
        // before it is used.
        manager = TrainingManager::Instance();
        if (!manager) co_return;
    }
    manager->ReplaceTrack(trackName);
}

Routine RaceTrackTraining::DestroyTrackCoroutine() {
    co_await NextFrame();
    // Leaving the map destroys whatever track stands; a load started now would still run when it does.
    MenuUIManager* menu = MenuUIManager::Instance();
    if (menu && menu->CurrentMenuUIState() == MenuUIState::UNLOADING_SCENE_SCREEN) co_return;
    co_await ReplaceTrackRoutine(TRAINING_TRACK_NAME);
}

}  // namespace nimbrel
