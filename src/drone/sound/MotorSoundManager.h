#pragma once
// The motors' sound in three frequency bands that follow the throttle stick: each band's volume (dB) and
// pitch (ratio) come from its curves over the throttle (0 idle .. 1 full), smoothed, rising slower than they
// fall, and written to the band's exposed mixer parameters. It follows the stick with or without a drone.
#include <memory>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class AudioMixerGroup;

class MotorSoundManager : public Component {
public:
    static constexpr const char* LOW_VOLUME = "Low_Volume";
    static constexpr const char* LOW_PITCH = "Low_Pitch";
    static constexpr const char* MID_VOLUME = "Mid_Volume";
    static constexpr const char* MID_PITCH = "Mid_Pitch";
    static constexpr const char* HIGH_VOLUME = "High_Volume";
    static constexpr const char* HIGH_PITCH = "High_Pitch";
    // Written at creation: silence to the volumes, the unchanged ratio to the pitches (a pitch of -80 is no
    // pitch at all).
    static constexpr float SILENT_VOLUME = -80.0f;
    static constexpr float NEUTRAL_PITCH = 1.0f;

    struct Band {
        std::shared_ptr<AudioMixerGroup> Group;
        AnimationCurve VolumeCurve;
        AnimationCurve PitchCurve;
    };

    // Scene configuration, set before the component is created.
    void SetBands(Band low, Band mid, Band high);

    float _delay = 1;   // per second while a value rises
    float _delay2 = 5;  // per second while it falls or holds

    float CurrentLowVolume() const { return _currentLowVolume; }
    float CurrentLowPitch() const { return _currentLowPitch; }
    float CurrentMidVolume() const { return _currentMidVolume; }
    float CurrentMidPitch() const { return _currentMidPitch; }
    float CurrentHighVolume() const { return _currentHighVolume; }
    float CurrentHighPitch() const { return _currentHighPitch; }

    void Awake() override;
    void Update() override;

private:
    void WriteMixer() const;
    float Smooth(float current, float target, float deltaTime) const;

    std::shared_ptr<AudioMixerGroup> _low, _mid, _high;
    float _lowVolume = SILENT_VOLUME, _lowPitch = NEUTRAL_PITCH;
    float _midVolume = SILENT_VOLUME, _midPitch = NEUTRAL_PITCH;
    float _highVolume = SILENT_VOLUME, _highPitch = NEUTRAL_PITCH;
    AnimationCurve _curveLowVolume, _curveLowPitch;
    AnimationCurve _curveMidVolume, _curveMidPitch;
    AnimationCurve _curveHighVolume, _curveHighPitch;
    float _currentLowVolume = SILENT_VOLUME, _currentLowPitch = NEUTRAL_PITCH;
    float _currentMidVolume = SILENT_VOLUME, _currentMidPitch = NEUTRAL_PITCH;
    float _currentHighVolume = SILENT_VOLUME, _currentHighPitch = NEUTRAL_PITCH;
};

}  // namespace nimbrel
