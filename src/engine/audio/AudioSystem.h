#pragma once
// The audio frame hook: books playback at the start of a frame, and at its end hands gains, pitches and poses
// to OpenAL (when a device is open).
#include <cstdint>
#include <vector>

#include "engine/scene/Engine.h"

namespace nimbrel {

class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
public:
    static constexpr int ORDER = 900;
    static AudioSystem& Get() { return Engine::Current().GetSystem<AudioSystem>(); }
    ~AudioSystem() override;

    int Order() const override { return ORDER; }
    void BeginFrame() override;
    void EndFrame() override;

    // Bookkeeping used by sources and listeners.
    void StartPlaying(AudioSource* source);
    void StopPlaying(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    AudioListener* ActiveListener() const { return _listeners.empty() ? nullptr : _listeners.back(); }
    float ListenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float volume) { _listenerVolume = volume; }
    size_t PlayingCount() const { return _playing.size(); }

    // OpenAL source names, recycled; 0 without a device.
    uint32_t AcquireAlSource();
    void ReleaseAlSource(uint32_t source);

private:
    void Push(AudioSource& source);
    void PushMix(AudioSource& source);
    void PushShape(AudioSource& source);
    void PushPosition(AudioSource& source);
    void StartAlSource(AudioSource& source);

    std::vector<AudioSource*> _playing;
    std::vector<AudioListener*> _listeners;
    std::vector<uint32_t> _freeAlSources;
    std::vector<uint32_t> _allAlSources;
    uint64_t _deviceGeneration = 0;
    float _listenerVolume = 1.0f;
    bool _warnedListeners = false;
};

}  // namespace nimbrel
