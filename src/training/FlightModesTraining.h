#pragma once
// Flight modes: thirty seconds of flight in each of Acro, Angle and Horizon, the mode forced to the next one
// each time the clock runs out. Paused time does not count.
#include "training/TrainingBase.h"

namespace nimbrel {

class FlightModesTraining : public TrainingBase {
public:
    static constexpr float SECONDS_PER_MODE = 30;

    static inline Event<bool> SetActiveFlightModesTrainingObjective;
    static inline Event<float> OnFlightModesTrainingTimeLeftUpdate;

    float TimeLeft() const { return _timeLeft; }
    // Modes flown so far: 0..3.
    int ModesDone() const;
    // One physics step of the clock.
    void StepClock();

    void ReleaseHeld() override;
    void FixedUpdate() override;

protected:
    void OnPilotState() override;

private:
    float _timeLeft = SECONDS_PER_MODE;
    bool _acroFlightModeDone = false;
    bool _angleFlightModeDone = false;
    bool _horizonFlightModeDone = false;
};

}  // namespace nimbrel
