#include "core/AudioComponent.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void AudioComponent::Awake() {
    _audioSource = GetComponent<AudioSource>();
}

bool AudioComponent::IsPlaying() const {
    AudioSource* source = _audioSource.Get();
    return source && source->IsPlaying();
}

void AudioComponent::Play(std::shared_ptr<AudioClip> audioClip,
                          std::shared_ptr<AudioMixerGroup> audioMixerGroup) {
    AudioSource* source = _audioSource.Get();
    if (!source) return;
    source->SetClip(std::move(audioClip));
    source->SetOutputGroup(std::move(audioMixerGroup));
    source->Play();
}

void AudioComponent::LateUpdate() {
    // Once released the object is inactive and gets no more frames, so this fires once per clip.
    if (!IsPlaying()) OnAudioClipFinished.Invoke(GetGameObject());
}

}  // namespace nimbrel
