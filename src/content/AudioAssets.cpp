#include "content/AudioAssets.h"

#include <map>

#include "core/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/AssetPath.h"

namespace nimbrel {

const std::shared_ptr<AudioMixer>& AudioAssets::MainMixer() {
    static const std::shared_ptr<AudioMixer> mixer = [] {
        auto m = AudioMixer::Create("Main");
        m->CreateGroup("UI");
        m->CreateGroup("Music");
        return m;
    }();
    return mixer;
}

const std::shared_ptr<AudioMixer>& AudioAssets::MotorMixer() {
    static const std::shared_ptr<AudioMixer> mixer = [] {
        auto m = AudioMixer::Create("DroneMotors");
        m->ExposeParameter(AudioManager::MIXER_MASTER_VOLUME, m->Master().get(),
                           AudioMixer::Parameter::VOLUME);
        m->SetOutputGroup(MainMixer()->Master());
        return m;
    }();
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioAssets::UIGroup() {
    return MainMixer()->FindGroup("UI");
}
std::shared_ptr<AudioMixerGroup> AudioAssets::MusicGroup() {
    return MainMixer()->FindGroup("Music");
}
std::shared_ptr<AudioMixerGroup> AudioAssets::DroneMotorsGroup() {
    return MotorMixer()->Master();
}

std::shared_ptr<AudioClip> AudioAssets::Clip(const std::string& fileName) {
    static std::map<std::string, std::shared_ptr<AudioClip>> clips;
    auto it = clips.find(fileName);
    if (it != clips.end()) return it->second;
    std::shared_ptr<AudioClip> clip = AudioClip::LoadWav(AssetPath("sounds/" + fileName));
    clips.emplace(fileName, clip);
    return clip;
}

}  // namespace nimbrel
