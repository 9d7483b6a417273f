/*
 * Looks up the flight model at start, then late in the frame turns the gyroscope's reading into a
 * target volume and pitch. The audio source itself holds the smoothing state: its present values
 * are read, moved towards the targets and written back.
 */
#include "drone/sound/RealDroneSoundEffects.h"

#include "drone/electronics/Sensors.h"
#include "drone/physics/RealDronePhysic.h"
#include "drone/sound/SoundSmoothing.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

void RealDroneSoundEffects::Start() {
    Transform* parent = GetTransform()->Parent();
    _drone = parent ? parent->GetGameObject()->GetComponent<RealDronePhysic>() : nullptr;
}

const GyroscopeSensor* RealDroneSoundEffects::Gyroscope() const {
    const RealDronePhysic* drone = _drone.Get();
    return drone ? drone->GetGyroscopeSensor() : nullptr;
}

void RealDroneSoundEffects::LateUpdate() {
    AudioSource* source = _audioSourceAngularRotatioNoise.Get();
    const GyroscopeSensor* gyroscope = Gyroscope();
    if (!source || !gyroscope) return;
    const float a = gyroscope->AngularAcceleration.SqrMagnitude();
    const float dt = Time::DeltaTime();
    // followUpTime acts as a rate, so a larger value follows faster: 5 with a 0.02 s frame closes
    // a tenth of the gap.
    const float volume = SmoothSound(
        source->Volume(), minVolumeAngularRotation + volumeMultiplierAngularRotaton * a, dt, followUpTime);
    const float pitch = SmoothSound(
        source->Pitch(), minPitchAngularRotation + pitchMultiplierAngularRotaton * a, dt, followUpTime);
    // The targets can lie beyond the limits, so the smoothed result is clamped, and the next frame
    // starts from that.
    source->SetVolume(Mathf::Clamp(volume, 0.0f, maxAngularRotationVolume));
    source->SetPitch(Mathf::Clamp(pitch, 0.0f, maxAngularRotationPitch));
}

}  // namespace nimbrel
