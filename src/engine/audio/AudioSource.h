#pragma once
// Plays a clip, 2D or placed in the world. Playback is booked in engine time (position advances by the frame
// time times the effective pitch), so IsPlaying is true from Play until the clip has run out, the same with
// or without a sound device; when a device is open an OpenAL source plays alongside and follows the gain and
// pitch.
#include <memory>

#include "engine/scene/Component.h"

namespace nimbrel {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Changing the clip stops playback.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return _group; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) { _group = std::move(group); }

    float Volume() const { return _volume; }
    void SetVolume(float volume);  // 0..1
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);  // 0.01..3
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    // Plays when the component is enabled (and has a clip).
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }
    // 0 plays flat (no placement), 1 places the sound at the object; 0.5 and above count as placed.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    // Full loudness up to the minimum distance, falling as 1/distance beyond, no further fall past the
    // maximum.
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return _playing && !_paused; }
    // Playback position in seconds of the clip.
    float Time() const { return _position; }
    void SetTime(float seconds);

    // Volume times the mixer chain (0 when muted).
    float EffectiveGain() const;
    // Pitch times the mixer chain.
    float EffectivePitch() const;
    bool Is3D() const { return _spatialBlend >= 0.5f; }
    // The OpenAL source playing this one (0 without a device); for diagnostics.
    uint32_t AlSource() const { return _alSource; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    // Moves the booked position on; false when a clip that does not loop has run out.
    bool Advance(float dt);

    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _group;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    bool _playing = false;
    bool _paused = false;
    float _position = 0.0f;
    uint32_t _alSource = 0;
    bool _alStarted = false;
    // What the OpenAL source was last given: each OpenAL call takes the context lock, so a frame sends only
    // what changed. Cleared whenever the source is (re)acquired.
    struct AlSent {
        bool Known = false;
        float Gain = 0.0f;
        float Pitch = 0.0f;
        float Position[3] = {0.0f, 0.0f, 0.0f};
        bool Loop = false;
        bool Placed = false;
        float MinDistance = 0.0f;
        float MaxDistance = 0.0f;
    };
    AlSent _alSent;
};

// The ears: exactly one enabled listener drives the OpenAL listener pose (the one enabled last, when several
// are); with none enabled the output is silent.
class AudioListener : public Component {
public:
    static float Volume();
    static void SetVolume(float volume);
    // The listener in use, or null.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nimbrel
