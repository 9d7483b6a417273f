/*
 * Keeps the list of playing sources and mirrors it into OpenAL. Engine time decides when a sound
 * ends: the start of a frame advances the booked positions, and the end of it sends the listener's
 * pose and then each playing source's changed settings. OpenAL names are acquired when a source is
 * first pushed and recycled through a free list. The lists hold plain pointers, so sources and
 * listeners must be taken off before they are destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {
// OpenAL is right-handed; mirroring z keeps left and right where they belong.
void ToAl(Vector3 v, ALfloat out[3]) {
    // (1, 2, 3) becomes (1, 2, -3). Sources and the listener's pose both pass through here, so
    // they stay consistent with each other.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

// _allAlSources holds names in use as well as free ones, so one call deletes both. Names made for
// another device generation must not be passed to this one.
AudioSystem::~AudioSystem() {
    AudioDevice& device = AudioDevice::Instance();
    if (device.IsOpen() && device.Generation() == _deviceGeneration && !_allAlSources.empty())
        alDeleteSources(static_cast<ALsizei>(_allAlSources.size()), _allAlSources.data());
}

void AudioSystem::StartPlaying(AudioSource* source) {
    // A source listed twice would be advanced twice a frame and run out early.
    if (std::find(_playing.begin(), _playing.end(), source) == _playing.end()) _playing.push_back(source);
}

void AudioSystem::StopPlaying(AudioSource* source) {
    std::erase(_playing, source);
}

void AudioSystem::AddListener(AudioListener* listener) {
    // Enabling a listener again moves it to the back, where ActiveListener looks; removing the
    // last one hands the role back to the one enabled before it.
    std::erase(_listeners, listener);
    _listeners.push_back(listener);
    if (_listeners.size() > 1 && !_warnedListeners) {
        Log::Warning(Str("AudioSystem :: AddListener :: ", _listeners.size(),
                         " audio listeners are enabled; the last one enabled is used"));
        _warnedListeners = true;
    }
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase(_listeners, listener);
}

uint32_t AudioSystem::AcquireAlSource() {
    AudioDevice& device = AudioDevice::Instance();
    if (!device.EnsureOpen()) return 0;
    if (_deviceGeneration != device.Generation()) {
        // Names from an earlier device died with it.
        _freeAlSources.clear();
        _allAlSources.clear();
        _deviceGeneration = device.Generation();
    }
    if (!_freeAlSources.empty()) {
        uint32_t s = _freeAlSources.back();
        _freeAlSources.pop_back();
        return s;
    }
    // Clears any older error, so that the check below reports on alGenSources alone.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("AudioSystem :: AcquireAlSource :: OpenAL has no more sources; this sound stays silent");
        return 0;
    }
    _allAlSources.push_back(s);
    return s;
}

// Zero is ignored, and a name is kept for reuse only while the device generation matches the one
// last acquired from.
void AudioSystem::ReleaseAlSource(uint32_t source) {
    if (source && AudioDevice::Instance().Generation() == _deviceGeneration) _freeAlSources.push_back(source);
}

void AudioSystem::BeginFrame() {
    const float dt = Time::DeltaTime();
    // The index moves on only past a source that stays. Stop takes the source out of this list, so
    // the next one slides into slot i and must not be skipped.
    for (size_t i = 0; i < _playing.size();) {
        AudioSource* s = _playing[i];
        if (s->Advance(dt)) {
            ++i;
            continue;
        }
        // Ran out: the source stops (and leaves the list) as if Stop had been called.
        s->Stop();
    }
}

void AudioSystem::Push(AudioSource& s) {
    AudioDevice& device = AudioDevice::Instance();
    if (!s._alSource || device.Generation() != _deviceGeneration) {
        s._alSource = AcquireAlSource();
        s._alStarted = false;
        // A recycled name still carries its last user's settings; forgetting what was sent makes
        // the pushes below send everything.
        s._alSent = {};
        if (!s._alSource) return;
    }
    PushMix(s);
    PushShape(s);
    PushPosition(s);
    // Set only after all three pushes, since each reads it to decide whether to send
    // unconditionally. Starting comes last, so the sound begins with its settings in place.
    s._alSent.Known = true;
    if (!s._alStarted) StartAlSource(s);
}

void AudioSystem::PushMix(AudioSource& s) {
    AudioSource::AlSent& sent = s._alSent;
    const float gain = s.EffectiveGain();
    // OpenAL needs a positive pitch, and the mixer chain can multiply down below the floor: 0.01
    // times 0.01 gives 0.0001, sent as 0.01.
    const float pitch = std::max(0.01f, s.EffectivePitch());
    if (!sent.Known || gain != sent.Gain) alSourcef(s._alSource, AL_GAIN, sent.Gain = gain);
    if (!sent.Known || pitch != sent.Pitch) alSourcef(s._alSource, AL_PITCH, sent.Pitch = pitch);
}

void AudioSystem::PushShape(AudioSource& s) {
    AudioSource::AlSent& sent = s._alSent;
    const ALuint src = s._alSource;
    if (!sent.Known || s.Loop() != sent.Loop)
        alSourcei(src, AL_LOOPING, (sent.Loop = s.Loop()) ? AL_TRUE : AL_FALSE);
    const bool placed = s.Is3D();
    const bool placementChanged = !sent.Known || placed != sent.Placed;
    sent.Placed = placed;
    // A flat sound sits at the listener: relative positioning, no rolloff, and the zero position
    // that PushPosition sends.
    if (!placed) {
        if (!placementChanged) return;
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    if (placementChanged) {
        alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
    }
    // A source first pushed flat has never sent its distances although Known is set, so a change
    // to placed sends them regardless of the comparison.
    if (placementChanged || s.MinDistance() != sent.MinDistance)
        alSourcef(src, AL_REFERENCE_DISTANCE, sent.MinDistance = s.MinDistance());
    if (placementChanged || s.MaxDistance() != sent.MaxDistance)
        alSourcef(src, AL_MAX_DISTANCE, sent.MaxDistance = s.MaxDistance());
}

void AudioSystem::PushPosition(AudioSource& s) {
    AudioSource::AlSent& sent = s._alSent;
    ALfloat p[3] = {0, 0, 0};
    if (s.Is3D()) ToAl(s.GetTransform()->Position(), p);
    if (sent.Known && std::equal(p, p + 3, sent.Position)) return;
    std::copy(p, p + 3, sent.Position);
    alSourcefv(s._alSource, AL_POSITION, p);
}

void AudioSystem::StartAlSource(AudioSource& s) {
    ALuint buffer = s.Clip() ? s.Clip()->AlBuffer() : 0;
    // Without a buffer _alStarted stays false, so the next frame's push tries again.
    if (!buffer) return;
    const ALuint src = s._alSource;
    // OpenAL refuses a new buffer on a source that is playing or paused.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    // Joins at the booked position, so a sound whose OpenAL source starts late is still in step
    // with engine time.
    alSourcef(src, AL_SEC_OFFSET, s.Time());
    if (!s._paused) alSourcePlay(src);
    s._alStarted = true;
}

void AudioSystem::EndFrame() {
    if (_playing.empty() && _listeners.empty()) return;
    AudioDevice& device = AudioDevice::Instance();
    // Without anything playing there is no reason to open a device.
    if (_playing.empty() && !device.IsOpen()) return;
    if (!device.EnsureOpen()) return;
    AudioListener* listener = ActiveListener();
    // With no listener enabled the output is muted, while the sources are still pushed and keep
    // their settings current.
    alListenerf(AL_GAIN, listener ? _listenerVolume : 0.0f);
    if (listener) {
        Transform* t = listener->GetTransform();
        ALfloat position[3], orientation[6];
        ToAl(t->Position(), position);
        // OpenAL takes the orientation as six floats, forward first and then up.
        ToAl(t->Forward(), orientation);
        ToAl(t->Up(), orientation + 3);
        alListenerfv(AL_POSITION, position);
        alListenerfv(AL_ORIENTATION, orientation);
    }
    for (AudioSource* s : _playing) Push(*s);
}

}  // namespace nimbrel
