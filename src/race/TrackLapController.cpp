/*
 * Turns timing gate passes into lap and race events. A generated race track supplies its gates as
 * children of the detector parent; they are subscribed to and the first one is activated. A pass
 * reaches OnGatePassedCallback, which starts, counts or ends laps and then moves the activation
 * on, wrapping at the end of the list. These steps share the gate list, _gateIterator,
 * _lapIterator and _raceRunning. The gates are held as raw pointers, so they are dropped before
 * their track is destroyed.
 */
#include "race/TrackLapController.h"

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/DetectionGate.h"
#include "race/TrackGeneratorController.h"

namespace nimbrel {

void TrackLapController::SetTrackGeneratorController(TrackGeneratorController* generator) {
    _trackGeneratorController = generator;
}

void TrackLapController::OnEnable() {
    TrackGeneratorController::OnTrackGenerated.Add(this, &TrackLapController::OnTrackGeneratedCallback);
    TrackGeneratorController::OnTrackPreDestroyed.Add(this, &TrackLapController::OnTrackPreDestroyedCallback);
    ApplicationManager::OnGamePaused.Add(this, &TrackLapController::OnGamePaused);
    ApplicationManager::OnGameUnaused.Add(this, &TrackLapController::OnGameUnpaused);
    // Gates still held from before a disable are subscribed again here, because OnDisable
    // unsubscribes from them but keeps the list.
    for (DetectionGate* gate : _detectionGates)
        gate->OnGatePassed.Add(this, &TrackLapController::OnGatePassedCallback);
}

void TrackLapController::OnDisable() {
    TrackGeneratorController::OnTrackGenerated.Remove(this, &TrackLapController::OnTrackGeneratedCallback);
    TrackGeneratorController::OnTrackPreDestroyed.Remove(this,
                                                         &TrackLapController::OnTrackPreDestroyedCallback);
    ApplicationManager::OnGamePaused.Remove(this, &TrackLapController::OnGamePaused);
    ApplicationManager::OnGameUnaused.Remove(this, &TrackLapController::OnGameUnpaused);
    for (DetectionGate* gate : _detectionGates)
        gate->OnGatePassed.Remove(this, &TrackLapController::OnGatePassedCallback);
}

bool TrackLapController::IsRaceTrack() const {
    const TrackGeneratorController* generator = _trackGeneratorController.Get();
    const TrackData* track = generator ? generator->TrackData() : nullptr;
    return track && track->TrackType == TrackType::RACE;
}

void TrackLapController::OnTrackGeneratedCallback() {
    if (!IsRaceTrack()) return;
    // The old gates must go before the list is refilled, or they would stay in it ahead of the new
    // ones.
    ForgetGates();
    _currentlyActive = nullptr;
    _gateIterator = -1;
    _lapIterator = 0;
    const TrackGeneratorController* generator = _trackGeneratorController.Get();
    const TrackData& track = *generator->TrackData();
    if (Transform* parent = generator->TransfromDetectorParent()) {
        // Child order becomes passing order: the front gate is the start, and the back gate is the
        // finish unless entrance and exit are the same.
        for (int i = 0; i < parent->ChildCount(); ++i) {
            auto* gate = parent->GetChild(i)->GetGameObject()->GetComponent<DetectionGate>();
            if (!gate) continue;
            gate->DeactivateGate();
            _detectionGates.push_back(gate);
            gate->OnGatePassed.Add(this, &TrackLapController::OnGatePassedCallback);
        }
    }
    _raceRunning = false;
    if (_detectionGates.empty()) {
        Log::Warning(
            "TrackLapController :: OnTrackGeneratedCallback :: a race track without timing gates races no "
            "laps");
        return;
    }
    if (track.LapCount < 1)
        Log::Warning(
            "TrackLapController :: OnTrackGeneratedCallback :: a race of fewer than one lap never finishes");
    if (_detectionGates.size() == 1 && !track.EntranceSameAsExit)
        Log::Warning("TrackLapController :: OnTrackGeneratedCallback :: one gate is both start and finish");
    _firstDetectionGate = _detectionGates.front();
    _lastDetectionGate = track.EntranceSameAsExit ? _detectionGates.front() : _detectionGates.back();
    ActivateNextGateDetector();
}

void TrackLapController::OnTrackPreDestroyedCallback() {
    // Needs the track data and the gates to be still there: IsRaceTrack reads the former and
    // ForgetGates calls into the latter.
    if (!IsRaceTrack()) return;
    StopRaceTimer(false);
    ForgetGates();
}

void TrackLapController::ForgetGates() {
    for (DetectionGate* gate : _detectionGates)
        gate->OnGatePassed.Remove(this, &TrackLapController::OnGatePassedCallback);
    _detectionGates.clear();
    _firstDetectionGate = _lastDetectionGate = _currentlyActive = nullptr;
}

void TrackLapController::OnGamePaused() {
    if (_raceRunning) _stopwatchRace.Stop();
    _stopwatchLap.Stop();
}

void TrackLapController::OnGameUnpaused() {
    // Without a running race neither stopwatch starts, so unpausing before the first gate begins
    // no timing.
    if (_raceRunning) _stopwatchRace.Start();
    if (_raceRunning) _stopwatchLap.Start();
}

// With three gates, iterator -1 gives next 0 and previous 2, so the last gate counts as the one
// before the start; iterator 2 wraps to 0 as well. A single gate is both previous and next, and is
// deactivated and then activated again.
void TrackLapController::ActivateNextGateDetector() {
    const int n = static_cast<int>(_detectionGates.size());
    if (n == 0) return;
    const int previousIndex = _gateIterator == -1 ? n - 1 : _gateIterator;
    const int next = _gateIterator + 1 == n ? 0 : _gateIterator + 1;
    DetectionGate* previous = _detectionGates[static_cast<size_t>(previousIndex)];
    if (_currentlyActive) _currentlyActive->DeactivateGate();
    _gateIterator = next;
    _currentlyActive = _detectionGates[static_cast<size_t>(next)];
    _currentlyActive->ActivateGate();
    OnGateActivated.Invoke(previous, _currentlyActive);
}

void TrackLapController::OnGatePassedCallback(DetectionGate* detectionGate) {
    const TrackGeneratorController* generator = _trackGeneratorController.Get();
    const TrackData* track = generator ? generator->TrackData() : nullptr;
    if (!track) return;
    // The pass that starts a race leaves _lapIterator at 0; only later passes of the first gate
    // complete a lap.
    if (_raceRunning && detectionGate == _firstDetectionGate) {
        ++_lapIterator;
        LapFinished();
        OnLapStarted.Invoke();
    } else if (!_raceRunning) {
        OnLapStarted.Invoke();
        StartRaceTimer();
    }
    // With LapCount 3 on a closed track, the fourth pass of the shared gate brings _lapIterator to
    // 3, which ends the race and starts the next one at once. With a separate finish gate, the
    // third lap runs at _lapIterator 2, so 2 + 1 == 3 ends the race there, and a new one waits for
    // another pass.
    if (detectionGate == _lastDetectionGate) {
        if (track->EntranceSameAsExit) {
            if (_lapIterator == track->LapCount) {
                StopRaceTimer(true);
                StartRaceTimer();
            }
        } else if (_lapIterator + 1 == track->LapCount) {
            LapFinished();
            StopRaceTimer(true);
        }
    }
    // Comes last, so the lap events above are raised while the passed gate is still the active
    // one.
    if (detectionGate == _currentlyActive) ActivateNextGateDetector();
}

void TrackLapController::StartRaceTimer() {
    _stopwatchRace = RaceStopwatch();
    _stopwatchRace.Start();
    _raceRunning = true;
    _lapIterator = 0;
    StartLapTimer();
    OnRaceStarted.Invoke();
}

void TrackLapController::StartLapTimer() {
    _stopwatchLap = RaceStopwatch();
    _stopwatchLap.Start();
}

void TrackLapController::LapFinished() {
    // The lap time is read before the restart clears it.
    OnLapFinished.Invoke(_stopwatchLap.ElapsedSeconds());
    _stopwatchLap.Restart();
}

void TrackLapController::StopRaceTimer(bool raiseEvent) {
    if (!_raceRunning) return;
    _stopwatchRace.Stop();
    // _raceRunning is cleared only after the event, since CurrentStopwatchTime returns 0 once it
    // is false.
    if (raiseEvent) OnRaceFinished.Invoke();
    _raceRunning = false;
}

void TrackLapController::ResetLapCounter() {
    if (!IsRaceTrack()) return;
    StopRaceTimer(false);
    _stopwatchLap.Stop();
    // Deactivated here because the pointer is cleared next, and ActivateNextGateDetector could
    // then no longer switch this gate off.
    if (_currentlyActive) _currentlyActive->DeactivateGate();
    _currentlyActive = nullptr;
    _gateIterator = -1;
    _lapIterator = 0;
    OnRaceRestarted.Invoke();
    ActivateNextGateDetector();
}

}  // namespace nimbrel
