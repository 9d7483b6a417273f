#pragma once
// A motor turns its speed-controller command into current, rotation speed, thrust and reaction torque through
// the curves of its motor file and the propeller thrust formula.
#include <memory>
#include <string>

#include "drone/assembly/Module.h"
#include "drone/profiles/MotorProfile.h"
#include "engine/render/Color.h"

namespace nimbrel {

class AudioMixerGroup;
class AudioSource;
class BatteryModule;
class Material;
class Renderer;

class MotorModule : public Module {
public:
    BatteryModule* Battery = nullptr;
    Transform* ForcePoint = nullptr;
    bool CounterClock = false;
    std::string MotorProfileName;
    nimbrel::MotorProfile MotorProfile;
    float MaxRpm = 0;
    bool Damaged = false;
    float MaxAmperage = 0;
    float CurrentAmperage = 0;
    float CurrentRpm = 0;
    // Newtons along the motor's up axis.
    float CurrentThrust = 0;
    float CurrentTorque = 0;
    bool InitalizeSound = false;
    // The looping motor sound, a path under the application's assets.
    std::string SoundClip;
    // The mixer group the loop plays into (the motors' group, which the motor volume setting dims).
    std::shared_ptr<AudioMixerGroup> SoundGroup;

    virtual void OnRefresh(float /*deltaTime*/, float /*escValue*/) {}
};

class RDMotor : public MotorModule {
public:
    // Template values.
    float _minSoundPitch = 0.5f;
    float _soundVolumeMulitplier = 1;
    float _soundPitchMulitplier = 1;
    Transform* _propellerTransform = nullptr;
    Renderer* _propellerRenderer = nullptr;
    // rpm to propeller-picture turn per step (degrees) and to propeller alpha.
    AnimationCurve _propellerRpmCurve;
    AnimationCurve _propellerTransparencyCurve;
    float _propellerRadius = 5;
    float _propellerPitch = 4;
    AudioSource* audioSourceMotor = nullptr;

    void OnAwake() override;
    void OnStart() override;
    void OnRefresh(float deltaTime, float escValue) override;
    void OnCollisionEnter(const Collision& collision) override;

    // What the motor's sound and propeller picture would show this step.
    float SoundVolume() const { return _soundVolume; }
    float SoundPitch() const { return _soundPitch; }
    float PropellerAlpha() const { return _propAlpha; }
    float PropRotationSpeed() const { return _propRotationSpeed; }
    float CurrentPropThrust() const { return _currentPropThrust; }
    float MultiplierCalculated() const { return _multiplierCalculated; }
    int SoundStartDelayFrames() const { return _soundDelayFrames; }

private:
    Routine StartSoundLater();

    float _propRotationSpeed = 0;
    Material* _propMaterial = nullptr;
    Color _propColor;
    int _colorProperty = -1;
    float _propAlpha = 1;
    float _soundVolume = 0;
    float _soundPitch = 0;
    float _currentPropThrust = 0;
    float _maxPropEfficiency = 0;
    float _minPropEfficiency = 0;
    float _multiplierCalculated = 0;
    int _soundDelayFrames = 0;
    float _thrustRadius = -1;
    float _thrustPitch = -1;
    float _thrustGeometry = 0;
};

}  // namespace nimbrel
