#pragma once
// A noise on the drone itself that swells and rises with hard manoeuvres: the squared angular acceleration of
// the gyroscope drives one audio source's volume and pitch. Sits on a direct child of the drone's root.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class AudioSource;
class GyroscopeSensor;
class RealDronePhysic;

class RealDroneSoundEffects : public Component {
public:
    // Template values.
    Ref<AudioSource> _audioSourceAngularRotatioNoise;
    float minVolumeAngularRotation = 0;
    float minPitchAngularRotation = 1;
    float volumeMultiplierAngularRotaton = 0;
    float pitchMultiplierAngularRotaton = 0;
    float maxAngularRotationVolume = 1;
    float maxAngularRotationPitch = 3;
    float followUpTime = 1;

    void Start() override;
    void LateUpdate() override;

private:
    // Read through the flight model each frame: it hands the gyroscope out only once it has woken, which may
    // come after this start.
    const GyroscopeSensor* Gyroscope() const;

    Ref<RealDronePhysic> _drone;
};

}  // namespace nimbrel
