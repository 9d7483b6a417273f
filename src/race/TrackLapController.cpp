#include "race/TrackLapController.h"

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/DetectionGate.h"
#include "race/TrackGeneratorController.h"

namespace nimbrel {

void TrackLapController::SetTrackGeneratorController(TrackGeneratorController* generator) {
    _trackGeneratorController = generator;
}

void TrackLapController::OnEnable() {
    Subscribe(true);
}

void TrackLapController::OnDisable() {
    Subscribe(false);
}

void TrackLapController::Subscribe(bool subscribe) {
    TrackGeneratorController::OnTrackGenerated.Hook(this, &TrackLapController::OnTrackGeneratedCallback,
                                                    subscribe);
    TrackGeneratorController::OnTrackPreDestroyed.Hook(this, &TrackLapController::OnTrackPreDestroyedCallback,
                                                       subscribe);
    ApplicationManager::OnGamePaused.Hook(this, &TrackLapController::OnGamePaused, subscribe);
    ApplicationManager::OnGameUnaused.Hook(this, &TrackLapController::OnGameUnpaused, subscribe);
    SubscribeToGates(subscribe);
}

void TrackLapController::SubscribeToGates(bool subscribe) {
    for (const Ref<DetectionGate>& ref : _detectionGates) {
        DetectionGate* gate = ref.Get();
        if (!gate) continue;
        // Removed first, so a gate is never heard twice however often this controller is enabled.
        gate->OnGatePassed.Remove(this, &TrackLapController::OnGatePassedCallback);
        if (subscribe) gate->OnGatePassed.Add(this, &TrackLapController::OnGatePassedCallback);
    }
}

std::vector<DetectionGate*> TrackLapController::DetectionGates() const {
    std::vector<DetectionGate*> gates;
    for (const Ref<DetectionGate>& ref : _detectionGates)
        if (DetectionGate* gate = ref.Get()) gates.push_back(gate);
    return gates;
}

bool TrackLapController::IsRaceTrack() const {
    const TrackGeneratorController* generator = _trackGeneratorController.Get();
    const TrackData* track = generator ? generator->TrackData() : nullptr;
    return track && track->TrackType == TrackType::RACE;
}

void TrackLapController::OnTrackGeneratedCallback() {
    if (!IsRaceTrack()) return;
    ForgetGates();
    _gateIterator = -1;
    _lapIterator = 0;
    const TrackGeneratorController* generator = _trackGeneratorController.Get();
    const TrackData& track = *generator->TrackData();
    if (Transform* parent = generator->TransfromDetectorParent()) {
        for (int i = 0; i < parent->ChildCount(); ++i) {
            auto* gate = parent->GetChild(i)->GetGameObject()->GetComponent<DetectionGate>();
            if (!gate) continue;
            gate->DeactivateGate();
            _detectionGates.emplace_back(gate);
        }
    }
    SubscribeToGates(true);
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
    if (!IsRaceTrack()) return;
    StopRaceTimer(false, Engine::Current().GetClock().fixedTime);
    ForgetGates();
}

void TrackLapController::ForgetGates() {
    SubscribeToGates(false);
    _detectionGates.clear();
    _firstDetectionGate.Reset();
    _lastDetectionGate.Reset();
    _currentlyActive.Reset();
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

void TrackLapController::ActivateNextGateDetector() {
    const int n = static_cast<int>(_detectionGates.size());
    if (n == 0) return;
    const int previousIndex = _gateIterator == -1 ? n - 1 : _gateIterator;
    const int next = _gateIterator + 1 == n ? 0 : _gateIterator + 1;
    DetectionGate* previous = _detectionGates[static_cast<size_t>(previousIndex)].Get();
    if (DetectionGate* active = _currentlyActive.Get()) active->DeactivateGate();
    _gateIterator = next;
    _currentlyActive = _detectionGates[static_cast<size_t>(next)];
    DetectionGate* active = _currentlyActive.Get();
    if (!active) {
        Log::Warning("TrackLapController :: ActivateNextGateDetector :: the next gate is gone");
        return;
    }
    active->ActivateGate();
    OnGateActivated.Invoke(previous, active);
}

void TrackLapController::OnGatePassedCallback(DetectionGate* detectionGate) {
    const TrackGeneratorController* generator = _trackGeneratorController.Get();
    const TrackData* track = generator ? generator->TrackData() : nullptr;
    if (!track) return;
    const double at = detectionGate->PassTime();
    if (_raceRunning && _firstDetectionGate == detectionGate) {
        ++_lapIterator;
        LapFinished(at);
        OnLapStarted.Invoke();
    } else if (!_raceRunning) {
        OnLapStarted.Invoke();
        StartRaceTimer(at);
    }
    if (_lastDetectionGate == detectionGate) {
        if (track->EntranceSameAsExit) {
            if (_lapIterator == track->LapCount) {
                StopRaceTimer(true, at);
                StartRaceTimer(at);
            }
        } else if (_lapIterator + 1 == track->LapCount) {
            LapFinished(at);
            StopRaceTimer(true, at);
        }
    }
    if (_currentlyActive == detectionGate) ActivateNextGateDetector();
}

void TrackLapController::StartRaceTimer(double at) {
    _stopwatchRace = RaceStopwatch();
    _stopwatchRace.Start(at);
    _raceRunning = true;
    _lapIterator = 0;
    StartLapTimer(at);
    OnRaceStarted.Invoke();
}

void TrackLapController::StartLapTimer(double at) {
    _stopwatchLap = RaceStopwatch();
    _stopwatchLap.Start(at);
}

void TrackLapController::LapFinished(double at) {
    OnLapFinished.Invoke(_stopwatchLap.ElapsedSeconds(at));
    _stopwatchLap.Restart(at);
}

void TrackLapController::StopRaceTimer(bool raiseEvent, double at) {
    if (!_raceRunning) return;
    _stopwatchRace.Stop(at);
    if (raiseEvent) OnRaceFinished.Invoke();
    _raceRunning = false;
}

void TrackLapController::ResetLapCounter() {
    if (!IsRaceTrack()) return;
    StopRaceTimer(false, Engine::Current().GetClock().fixedTime);
    _stopwatchLap.Stop();
    if (DetectionGate* active = _currentlyActive.Get()) active->DeactivateGate();
    _currentlyActive.Reset();
    _gateIterator = -1;
    _lapIterator = 0;
    OnRaceRestarted.Invoke();
    ActivateNextGateDetector();
}

}  // namespace nimbrel
