#pragma once
// Lap timing on race tracks: keeps the track's timing gates in flying order with exactly one active, turns
// their passes into race start, lap, finish and restart events, and times the race and the current lap on
// two stopwatches that stop while the game is paused. Free-flight and training tracks have no lap logic.
//
// Every time is taken at the moment of the pass (between two physics steps), not at the step that found it.
// The gates are held by generation-checked references: a gate destroyed with its track reads as none.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "race/RaceStopwatch.h"

namespace nimbrel {

class DetectionGate;
class TrackGeneratorController;

class TrackLapController : public Component {
public:
    Event<> OnRaceStarted;
    Event<> OnLapStarted;
    Event<float> OnLapFinished;
    // Raised while the race stopwatch still holds the final time.
    Event<> OnRaceFinished;
    Event<> OnRaceRestarted;
    // (previous gate, new active gate)
    static inline Event<DetectionGate*, DetectionGate*> OnGateActivated;

    // Puts the race back to its start: no race, the first gate active.
    void ResetLapCounter();
    int LapIterator() const { return _lapIterator; }
    // The running race's time in seconds, 0 when no race runs.
    float CurrentStopwatchTime() const { return _raceRunning ? _stopwatchRace.ElapsedSeconds() : 0.0f; }
    bool IsRaceRunning() const { return _raceRunning; }
    DetectionGate* CurrentlyActive() const { return _currentlyActive.Get(); }
    // The track's gates still standing, in flying order.
    std::vector<DetectionGate*> DetectionGates() const;

    void SetTrackGeneratorController(TrackGeneratorController* generator);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    bool IsRaceTrack() const;
    void OnTrackGeneratedCallback();
    void OnTrackPreDestroyedCallback();
    void OnGamePaused();
    void OnGameUnpaused();
    void OnGatePassedCallback(DetectionGate* detectionGate);
    void ActivateNextGateDetector();
    void StartRaceTimer(double at);
    void StartLapTimer(double at);
    void LapFinished(double at);
    void StopRaceTimer(bool raiseEvent, double at);
    void SubscribeToGates(bool subscribe);
    void ForgetGates();

    Ref<TrackGeneratorController> _trackGeneratorController;
    Ref<DetectionGate> _firstDetectionGate;
    Ref<DetectionGate> _lastDetectionGate;
    Ref<DetectionGate> _currentlyActive;
    int _gateIterator = -1;
    int _lapIterator = 0;
    std::vector<Ref<DetectionGate>> _detectionGates;
    RaceStopwatch _stopwatchRace;
    bool _raceRunning = false;
    RaceStopwatch _stopwatchLap;
};

}  // namespace nimbrel
