#include "content/DroneSounds.h"

#include "content/AudioAssets.h"
#include "drone/sound/AngularSoundManager.h"
#include "drone/sound/MotorSoundManager.h"
#include "drone/sound/RealDroneSoundEffects.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace nimbrel {
namespace {

// The manoeuvre noise is heard close to the drone only.
constexpr float NOISE_MAX_DISTANCE = 40.0f;

AnimationCurve Smooth(std::initializer_list<Keyframe> keys) {
    AnimationCurve curve(keys);
    for (int i = 0; i < curve.Length(); ++i) curve.SmoothTangents(i, 0);
    return curve;
}

AudioSource* Loop(GameObject& owner, const char* name, const char* clip,
                  std::shared_ptr<AudioMixerGroup> group) {
    GameObject* object = GameObject::Create(name, owner.GetTransform());
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(AudioAssets::Clip(clip));
    source->SetOutputGroup(std::move(group));
    source->SetLoop(true);
    source->SetPlayOnAwake(true);
    return source;
}

}  // namespace

GameObject* DroneSounds::CreateSoundDrivers(Transform* parent) {
    ConstructionScope scope;  // every value is set before the drivers wake
    GameObject* drivers = GameObject::Create("Drone Sounds", parent);
    // Volumes in dB and pitch ratios over the throttle stick, 0 idle .. 1 full: the low rumble is there from
    // idle, the middle buzz comes in with hover, the high whine with full power.
    auto* motors = drivers->AddComponent<MotorSoundManager>();
    motors->SetBands({AudioAssets::LowBandGroup(), Smooth({{0, -18}, {0.3f, -9}, {1, -6}}),
                      Smooth({{0, 0.75f}, {1, 1.35f}})},
                     {AudioAssets::MidBandGroup(), Smooth({{0, -32}, {0.35f, -12}, {1, -5}}),
                      Smooth({{0, 0.7f}, {1, 1.6f}})},
                     {AudioAssets::HighBandGroup(), Smooth({{0, -60}, {0.3f, -28}, {1, -8}}),
                      Smooth({{0, 0.8f}, {1, 1.8f}})});
    auto* whine = drivers->AddComponent<AngularSoundManager>();
    whine->_low = AudioAssets::AngularGroup();
    // The gyroscope's change reads in deg/s per step: a hard flick of about 200 reaches the top of the range.
    whine->_multiplier = 0.00005f;
    whine->_volum = Smooth({{0, -80}, {0.002f, -30}, {0.01f, -8}});
    whine->_pitch = Smooth({{0, 0.9f}, {0.01f, 1.4f}});
    Loop(*drivers, "Low Band", "motor_low.wav", AudioAssets::LowBandGroup());
    Loop(*drivers, "Mid Band", "motor_mid.wav", AudioAssets::MidBandGroup());
    Loop(*drivers, "High Band", "motor_high.wav", AudioAssets::HighBandGroup());
    Loop(*drivers, "Angular Whine", "angular_whine.wav", AudioAssets::AngularGroup());
    return drivers;
}

GameObject* DroneSounds::AddManoeuvreNoise(GameObject& droneRoot) {
    AudioSource* source =
        Loop(droneRoot, "Manoeuvre Noise", "manoeuvre_noise.wav", AudioAssets::MotorLoopsGroup());
    source->SetVolume(0);
    source->SetSpatialBlend(1.0f);
    source->SetMaxDistance(NOISE_MAX_DISTANCE);
    GameObject* object = source->GetGameObject();
    auto* effects = object->AddComponent<RealDroneSoundEffects>();
    effects->_audioSourceAngularRotatioNoise = source;
    // A squared change of (200 deg/s per step)^2 = 40000 in a hard flick gives most of the range.
    effects->minVolumeAngularRotation = 0.02f;
    effects->volumeMultiplierAngularRotaton = 0.000015f;
    effects->maxAngularRotationVolume = 0.7f;
    effects->minPitchAngularRotation = 0.8f;
    effects->pitchMultiplierAngularRotaton = 0.00001f;
    effects->maxAngularRotationPitch = 1.5f;
    effects->followUpTime = 6.0f;
    return object;
}

}  // namespace nimbrel
