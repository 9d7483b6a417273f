#pragma once
// The whine of the propellers under hard manoeuvres: the gyroscope's angular acceleration, scaled and capped,
// is smoothed into a noise level whose curves give the volume (dB) and pitch (ratio) of two exposed mixer
// parameters. It hears of each assembled drone and goes quiet, keeping its last values, when the drone is
// gone.
#include <memory>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class AudioMixerGroup;
class RealDronePhysic;

class AngularSoundManager : public Component {
public:
    // The noise level before the first drone.
    static constexpr float INITIAL_NOISE = -80.0f;

    // Scene configuration.
    std::shared_ptr<AudioMixerGroup> _low;
    std::string _groupVolumeString = "Low_Volume_Angular";
    std::string _groupPitchString = "Low_Pitch_Angular";
    AnimationCurve _volum;
    AnimationCurve _pitch;
    float _multiplier = 1;
    // Upper clamp of the target level.
    float _minMax = 0.01f;
    float _noiseDelay = 5;      // per second while the level rises
    float _noiseDelayDown = 5;  // per second while it falls or holds

    float GyroNoise() const { return _gyroNoise; }
    float CurrentGyroNoise() const { return _currentGyroNoise; }
    RealDronePhysic* Drone() const { return _drone.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnAssembleFinished(RealDronePhysic* drone);

    float _gyroNoise = INITIAL_NOISE;
    float _currentGyroNoise = INITIAL_NOISE;
    Ref<RealDronePhysic> _drone;
};

}  // namespace nimbrel
