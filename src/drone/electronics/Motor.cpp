/*
 * Turns a speed controller's value into current, rpm, thrust and torque, then into the motor's
 * sound and the propeller's look. OnAwake loads the profile and prepares the audio source, and
 * OnStart derives the top speed and reads the propeller's colour, so both must run before
 * OnRefresh. Each refresh follows one chain from pack voltage to current limit, current and rpm.
 * Thrust, sound and propeller hang on that rpm, whereas torque follows the controller's value
 * directly.
 */
#include "drone/electronics/Motor.h"

#include <cmath>

#include "core/NimbrelPaths.h"
#include "drone/assembly/RealDroneAssembler.h"
#include "drone/electronics/Battery.h"
#include "drone/electronics/PropellerThrust.h"
#include "drone/physics/RealDronePhysic.h"
#include "drone/profiles/ProfileFiles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetPath.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

namespace {
constexpr float MOTOR_SOUND_MAX_DISTANCE = 40.0f;
}  // namespace

void RDMotor::OnAwake() {
    if (Drone && Drone->Assembler() && Drone->Assembler()->Battery())
        Battery = Drone->Assembler()->Battery()->GetGameObject()->GetComponent<BatteryModule>();
    MotorProfileJSON record;
    if (!LoadRecordFile("RDMotor :: OnAwake", "Motor",
                        NimbrelPaths::GetMotorProfileFilePath(MotorProfileName), record)) {
        MarkFailed();
        return;
    }
    MotorProfile.CopyFromOriginal(record);
    audioSourceMotor = GetGameObject()->AddComponent<AudioSource>();
    audioSourceMotor->SetPlayOnAwake(false);
    audioSourceMotor->SetLoop(true);
    audioSourceMotor->SetSpatialBlend(1.0f);
    audioSourceMotor->SetMaxDistance(MOTOR_SOUND_MAX_DISTANCE);
    if (!SoundClip.empty()) audioSourceMotor->SetClip(AudioClip::LoadWav(AssetPath(SoundClip)));
    audioSourceMotor->SetOutputGroup(SoundGroup);
    StartRoutine(StartSoundLater());
}

// The four motors start their sound on different frames.
Routine RDMotor::StartSoundLater() {
    // The draw is rounded up to whole frames, 2.3 to 3, so the wait lasts 1 to 10 frames.
    // InitalizeSound is read after the wait.
    const float r = Random::Range(1.0f, 10.0f);
    _soundDelayFrames = static_cast<int>(std::ceil(r));
    for (int i = 0; i < _soundDelayFrames; ++i) co_await NextFrame();
    if (InitalizeSound && audioSourceMotor) audioSourceMotor->Play();
}

void RDMotor::OnStart() {
    MotorModule::OnStart();
    Name = MotorProfile.Name;
    Weight = MotorProfile.Weight;
    // The top rpm uses the profile's cell voltage, not the live one: a KV of 2000 with 4 V on 4
    // cells gives 32000. OnRefresh scales the sound by it.
    if (Battery) {
        MaxRpm = MotorProfile.KV * Battery->BatteryProfile.VoltagePerCells *
                 static_cast<float>(Battery->BatteryProfile.NumberOfCells);
    }
    if (_propellerRenderer) {
        _propMaterial = _propellerRenderer->GetMaterial();
        // The colour is kept so that OnRefresh can change the alpha alone and write red, green and
        // blue back unaltered.
        if (_propMaterial) _propColor = _propMaterial->GetColor();
        _colorProperty = Shader::PropertyToId(Material::MAIN_COLOR);
    }
    if (!CounterClock) {
        // A motor that is not CounterClock has its propeller mirrored along x, to go with the
        // negated turn OnRefresh gives it.
        _propRotationSpeed = -_propRotationSpeed;
        if (_propellerTransform) _propellerTransform->SetLocalScale({-1.0f, 1.0f, 1.0f});
    }
}

void RDMotor::OnRefresh(float /*deltaTime*/, float escValue) {
    if (ConsoleWrite) Log::Info("Motor :: Refresh()");
    // A live 4.0 V on 4 cells gives 16 V. Without a battery the voltage is 0, and the current
    // curve is read there.
    const float packVoltage =
        Battery ? Battery->RealVoltagePerCell * static_cast<float>(Battery->BatteryProfile.NumberOfCells)
                : 0.0f;
    MaxAmperage = MotorProfile.CurveVoltageCurrent.Evaluate(packVoltage);
    // Zeroed before current and torque are worked out, since both are multiplied by it. Undamaged,
    // a value of 0.5 at a limit of 40 A draws 20 A.
    if (Damaged) escValue = 0;
    CurrentAmperage = escValue * MaxAmperage;
    CurrentRpm = MotorProfile.CurveCurrentRPM.Evaluate(CurrentAmperage);
    const float t = MotorProfile.CurveRPMThrust.Evaluate(CurrentRpm) / 1000.0f * 10.0f;
    CurrentTorque = escValue * MotorProfile.MaxTorque * (CounterClock ? -1.0f : 1.0f);

    const float speed = Drone ? Drone->Speed() : 0.0f;
    // The geometry factor depends on radius and pitch alone, so it is worked out again only when
    // one of them differs from the cached pair.
    if (_propellerRadius != _thrustRadius || _propellerPitch != _thrustPitch) {
        _thrustRadius = _propellerRadius;
        _thrustPitch = _propellerPitch;
        _thrustGeometry = PropellerGeometryFactor(_propellerRadius, _propellerPitch);
    }
    _currentPropThrust = PropellerThrust(CurrentRpm, _thrustGeometry, _propellerPitch, speed);
    _maxPropEfficiency = std::fmax(_maxPropEfficiency, _currentPropThrust);
    _minPropEfficiency = std::fmin(_minPropEfficiency, _currentPropThrust);
    // A propeller thrust of 5 leaves t unchanged. A curve value of 1200 gives t = 12, and a
    // propeller thrust of 2.5 then halves it to 6.
    _multiplierCalculated = _currentPropThrust / 5.0f;
    CurrentThrust = t * _multiplierCalculated;

    // A part file without KV or cells gives no top speed; the sound then stays at its minimum, never NaN.
    const float ratio = MaxRpm > 0.0f ? CurrentRpm / MaxRpm : 0.0f;
    _soundVolume = ratio * _soundVolumeMulitplier;
    _soundPitch = _minSoundPitch + ratio * _soundPitchMulitplier;
    if (audioSourceMotor) {
        audioSourceMotor->SetVolume(_soundVolume);
        audioSourceMotor->SetPitch(_soundPitch);
    }

    // The curve gives degrees per refresh, not per second, as the elapsed time is not used.
    const float turn = _propellerRpmCurve.Evaluate(CurrentRpm);
    _propRotationSpeed = CounterClock ? turn : -turn;
    if (_propellerTransform && turn != 0.0f) {
        // A turn about the propeller's own up axis.
        const float half = _propRotationSpeed * 0.5f * Mathf::DEG2RAD;
        // A quaternion holds half the angle, so a turn of 20 degrees goes in as the sine and
        // cosine of 10. Multiplying on the right turns about the local axis, and normalising keeps
        // rounding errors from piling up over many refreshes.
        const Quaternion spin{0.0f, std::sin(half), 0.0f, std::cos(half)};
        _propellerTransform->SetLocalRotation((_propellerTransform->LocalRotation() * spin).Normalized());
    }
    _propAlpha = _propellerTransparencyCurve.Evaluate(CurrentRpm);
    if (_propMaterial)
        _propMaterial->SetVector(_colorProperty, {_propColor.r, _propColor.g, _propColor.b, _propAlpha});
}

void RDMotor::OnCollisionEnter(const Collision& /*collision*/) {
    Log::Info("Sudarih se");
}

}  // namespace nimbrel
