/*
 * Drives three mixer bands from one throttle reading. Each Update evaluates a band's curves to get
 * targets, moves the current values part of the way there, and finally writes the three bands
 * together. SetBands supplies the groups and curves beforehand, and Awake puts the mixer into a
 * silent starting state. The current values live here and are not read back from the mixer, so a
 * change made to those parameters elsewhere is overwritten by the next write.
 */
#include "drone/sound/MotorSoundManager.h"

#include "controls/JoystickManager.h"
#include "drone/sound/SoundSmoothing.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Engine.h"

namespace nimbrel {

// Takes the bands by value and moves their contents out, so a caller that passes temporaries
// avoids copying the curves. A band with an empty group is still computed but skipped when
// writing.
void MotorSoundManager::SetBands(Band low, Band mid, Band high) {
    _low = std::move(low.Group);
    _mid = std::move(mid.Group);
    _high = std::move(high.Group);
    _curveLowVolume = std::move(low.VolumeCurve);
    _curveLowPitch = std::move(low.PitchCurve);
    _curveMidVolume = std::move(mid.VolumeCurve);
    _curveMidPitch = std::move(mid.PitchCurve);
    _curveHighVolume = std::move(high.VolumeCurve);
    _curveHighPitch = std::move(high.PitchCurve);
}

void MotorSoundManager::Awake() {
    _lowVolume = _midVolume = _highVolume = SILENT_VOLUME;
    _currentLowVolume = _currentMidVolume = _currentHighVolume = SILENT_VOLUME;
    _lowPitch = _midPitch = _highPitch = NEUTRAL_PITCH;
    _currentLowPitch = _currentMidPitch = _currentHighPitch = NEUTRAL_PITCH;
    // Writes the starting values at once, because Update writes nothing while there is no
    // JoystickManager.
    WriteMixer();
}

float MotorSoundManager::Smooth(float current, float target, float deltaTime) const {
    // With the default rates and a frame of 0.02 s, a rise closes 2% of the gap and a fall 10%:
    // from -80 towards -10 the step reaches -78.6, and from -10 towards -80 it reaches -17.
    return SmoothSound(current, target, deltaTime, current < target ? _delay : _delay2);
}

void MotorSoundManager::Update() {
    JoystickManager* sticks = JoystickManager::Instance();
    if (!sticks) return;
    // Maps a stick value of 1000..2000 to 0..1, the range the curves are read over: 1500 / 1000 -
    // 1 = 0.5.
    const float t = sticks->Throttle() / 1000.0f - 1.0f;
    const float dt = Time::DeltaTime();
    _lowVolume = _curveLowVolume.Evaluate(t);
    _lowPitch = _curveLowPitch.Evaluate(t);
    _currentLowVolume = Smooth(_currentLowVolume, _lowVolume, dt);
    _currentLowPitch = Smooth(_currentLowPitch, _lowPitch, dt);
    _midVolume = _curveMidVolume.Evaluate(t);
    _midPitch = _curveMidPitch.Evaluate(t);
    _currentMidVolume = Smooth(_currentMidVolume, _midVolume, dt);
    _currentMidPitch = Smooth(_currentMidPitch, _midPitch, dt);
    _highVolume = _curveHighVolume.Evaluate(t);
    _highPitch = _curveHighPitch.Evaluate(t);
    _currentHighVolume = Smooth(_currentHighVolume, _highVolume, dt);
    _currentHighPitch = Smooth(_currentHighPitch, _highPitch, dt);
    WriteMixer();
}

void MotorSoundManager::WriteMixer() const {
    // Each band goes through its own group's mixer, so the bands may sit in different mixers and
    // any of them may be left out.
    if (_low) {
        _low->Mixer()->SetFloat(LOW_VOLUME, _currentLowVolume);
        _low->Mixer()->SetFloat(LOW_PITCH, _currentLowPitch);
    }
    if (_mid) {
        _mid->Mixer()->SetFloat(MID_VOLUME, _currentMidVolume);
        _mid->Mixer()->SetFloat(MID_PITCH, _currentMidPitch);
    }
    if (_high) {
        _high->Mixer()->SetFloat(HIGH_VOLUME, _currentHighVolume);
        _high->Mixer()->SetFloat(HIGH_PITCH, _currentHighPitch);
    }
}

}  // namespace nimbrel
