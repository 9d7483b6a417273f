/*
 * Keeps the playback state of a sound and mirrors stop, pause and seek to its OpenAL source when
 * it has one. Play only books the start and joins the AudioSystem's playing list; the system then
 * moves the position on through Advance and starts the OpenAL source at the end of a frame. Stop
 * leaves the list but keeps the OpenAL source for the next Play, and OnDestroy hands it back. The
 * listener methods pass through to state held by the AudioSystem.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

AudioSource::~AudioSource() {
    // Normally OnDestroy has let go already; this covers a source freed without it.
    if (!Engine::HasCurrent()) return;
    if (AudioSystem* system = Engine::Current().FindSystem<AudioSystem>()) {
        // The playing list holds plain pointers, so this one must leave it before the memory goes.
        system->StopPlaying(this);
        if (_alSource) system->ReleaseAlSource(_alSource);
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    // Stop comes first because OpenAL refuses to change the buffer of a playing or paused source.
    // Detaching the buffer below then frees the old clip's buffer from this source.
    Stop();
    _clip = std::move(clip);
    if (_alSource && AudioDevice::Instance().IsOpen()) alSourcei(_alSource, AL_BUFFER, 0);
}

void AudioSource::SetVolume(float volume) {
    if (!std::isnan(volume)) _volume = Mathf::Clamp01(volume);
}
void AudioSource::SetPitch(float pitch) {
    if (!std::isnan(pitch)) _pitch = Mathf::Clamp(pitch, 0.01f, 3.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    if (!std::isnan(blend)) _spatialBlend = Mathf::Clamp01(blend);
}
void AudioSource::SetMinDistance(float distance) {
    // NaN fails this comparison too, so it is ignored along with zero and negative distances.
    if (distance > 0) _minDistance = distance;
}
void AudioSource::SetMaxDistance(float distance) {
    if (distance > 0) _maxDistance = distance;
}

float AudioSource::EffectiveGain() const {
    if (_mute) return 0.0f;
    return _volume * (_group ? _group->EffectiveGain() : 1.0f);
}

float AudioSource::EffectivePitch() const {
    return _pitch * (_group ? _group->EffectivePitch() : 1.0f);
}

void AudioSource::Play() {
    if (!_clip || !IsActiveAndEnabled()) return;
    _playing = true;
    _paused = false;
    // A source that is already playing or paused starts over from 0. Clearing _alStarted makes
    // AudioSystem::Push attach the clip and start it again.
    _position = 0;
    _alStarted = false;
    AudioSystem::Get().StartPlaying(this);
}

void AudioSource::Stop() {
    if (!_playing) return;
    _playing = false;
    _paused = false;
    _position = 0;
    if (_alSource && AudioDevice::Instance().IsOpen()) alSourceStop(_alSource);
    _alStarted = false;
    if (Engine::HasCurrent()) AudioSystem::Get().StopPlaying(this);
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    // A paused source stays in the playing list; Advance reports it as still playing without
    // moving it.
    _paused = true;
    if (_alSource && AudioDevice::Instance().IsOpen()) alSourcePause(_alSource);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    _paused = false;
    if (_alSource && AudioDevice::Instance().IsOpen()) alSourcePlay(_alSource);
}

void AudioSource::SetTime(float seconds) {
    if (!_clip) return;
    _position = Mathf::Clamp(seconds, 0.0f, _clip->Length());
    // Before the OpenAL source has started, the booked position is enough: Push passes it on as
    // the starting offset.
    if (_alSource && _alStarted && AudioDevice::Instance().IsOpen())
        alSourcef(_alSource, AL_SEC_OFFSET, _position);
}

bool AudioSource::Advance(float dt) {
    if (!_playing || _paused || !_clip) return _playing;
    float length = _clip->Length();
    _position += dt * EffectivePitch();
    if (_position < length) return true;
    // A 2 s clip at 1.9 s, with a frame of 0.1 s at pitch 2, reaches 2.1 s: looping wraps it to
    // 0.1 s, otherwise it has run out. An empty clip ends even when looping, which keeps fmod from
    // dividing by zero.
    if (_loop && length > 0) {
        _position = std::fmod(_position, length);
        return true;
    }
    return false;
}

void AudioSource::OnEnable() {
    // Runs on each enabling, and as OnDisable stops playback, the clip then starts from the
    // beginning.
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (_alSource) {
        // The buffer is detached before the name goes back for reuse, so that a recycled source
        // does not hold on to this clip. Zeroing _alSource keeps the destructor from releasing it
        // twice.
        if (AudioDevice::Instance().IsOpen()) alSourcei(_alSource, AL_BUFFER, 0);
        AudioSystem::Get().ReleaseAlSource(_alSource);
        _alSource = 0;
    }
}

float AudioListener::Volume() {
    return AudioSystem::Get().ListenerVolume();
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetListenerVolume(Mathf::Clamp01(volume));
}
AudioListener* AudioListener::Active() {
    return AudioSystem::Get().ActiveListener();
}
void AudioListener::OnEnable() {
    AudioSystem::Get().AddListener(this);
}
void AudioListener::OnDisable() {
    AudioSystem::Get().RemoveListener(this);
}

}  // namespace nimbrel
