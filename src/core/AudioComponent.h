#pragma once
// One pooled interface-sound object: plays a clip on a mixer group and says when it has gone quiet, so the
// audio manager can take it back into the pool.
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class AudioClip;
class AudioMixerGroup;
class AudioSource;

class AudioComponent : public Component {
public:
    // Raised with the component's own object in the first frame after its clip ended.
    static inline Event<GameObject*> OnAudioClipFinished;

    bool IsPlaying() const;
    void Play(std::shared_ptr<AudioClip> audioClip, std::shared_ptr<AudioMixerGroup> audioMixerGroup);

    void Awake() override;
    void LateUpdate() override;

private:
    Ref<AudioSource> _audioSource;
};

}  // namespace nimbrel
