/*
 * Turns the gyroscope's angular acceleration into two mixer parameters, frame by frame. The
 * assembler's event supplies the drone while the component is enabled, and Update then derives a
 * target level, eases the current level towards it and evaluates both curves at the eased level.
 * Without a drone or gyroscope, Update leaves the level and the mixer as they were.
 */
#include "drone/sound/AngularSoundManager.h"

#include "drone/assembly/RealDroneAssembler.h"
#include "drone/electronics/Sensors.h"
#include "drone/physics/RealDronePhysic.h"
#include "drone/sound/SoundSmoothing.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Engine.h"

namespace nimbrel {

void AngularSoundManager::Awake() {
    _currentGyroNoise = _gyroNoise = INITIAL_NOISE;
}

void AngularSoundManager::OnEnable() {
    RealDroneAssembler::OnAssembleFinished.Add(this, &AngularSoundManager::OnAssembleFinished);
}

// Undoes the subscription made in OnEnable with the same object and method; the two must stay
// matched.
void AngularSoundManager::OnDisable() {
    RealDroneAssembler::OnAssembleFinished.Remove(this, &AngularSoundManager::OnAssembleFinished);
}

void AngularSoundManager::OnAssembleFinished(RealDronePhysic* drone) {
    _drone = drone;
}

void AngularSoundManager::Update() {
    RealDronePhysic* drone = _drone.Get();
    if (!drone) return;
    const GyroscopeSensor* gyroscope = drone->GetGyroscopeSensor();
    if (!gyroscope) return;
    // The cap applies to the scaled value: a magnitude of 3 with a multiplier of 0.002 gives
    // 0.006, while 50 gives 0.1 and is cut to the default limit of 0.01.
    _gyroNoise = Mathf::Clamp(gyroscope->AngularAcceleration.Magnitude() * _multiplier, 0.0f, _minMax);
    // The rate is picked by comparing the old level with the new target, so an equal level counts
    // as falling.
    _currentGyroNoise = SmoothSound(_currentGyroNoise, _gyroNoise, Time::DeltaTime(),
                                    _currentGyroNoise < _gyroNoise ? _noiseDelay : _noiseDelayDown);
    // Checked after the smoothing, so the level keeps following the drone even when no mixer group
    // is set.
    if (!_low) return;
    _low->Mixer()->SetFloat(_groupVolumeString, _volum.Evaluate(_currentGyroNoise));
    _low->Mixer()->SetFloat(_groupPitchString, _pitch.Evaluate(_currentGyroNoise));
}

}  // namespace nimbrel
