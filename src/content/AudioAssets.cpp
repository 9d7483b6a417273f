/*
 * Builds the two mixers on first use and hands out their groups by looking them up by name, so a
 * caller can ask for any group in any order. Asking for a motor group builds the motor mixer,
 * which in turn builds the main one to have somewhere to send its output. Sound clips are loaded
 * through a cache keyed by file name.
 */
#include "content/AudioAssets.h"

#include <map>

#include "core/AudioManager.h"
#include "drone/sound/MotorSoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/AssetPath.h"

namespace nimbrel {
namespace {
constexpr const char* MOTOR_LOOPS = "Motors";
constexpr const char* LOW = "Low";
constexpr const char* MID = "Mid";
constexpr const char* HIGH = "High";
constexpr const char* ANGULAR = "Low Angular";
// The angular whine's parameters, as its driver names them by default.
constexpr const char* ANGULAR_VOLUME = "Low_Volume_Angular";
constexpr const char* ANGULAR_PITCH = "Low_Pitch_Angular";
}  // namespace

// The static's initialiser runs on the first call only; later calls return a reference to the same
// pointer.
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
        m->CreateGroup(MOTOR_LOOPS);
        // One row per group ties its name to the two parameter names its driver writes. A group
        // missing here would have neither parameter exposed.
        const struct {
            const char* group;
            const char* volume;
            const char* pitch;
        } bands[] = {{LOW, MotorSoundManager::LOW_VOLUME, MotorSoundManager::LOW_PITCH},
                     {MID, MotorSoundManager::MID_VOLUME, MotorSoundManager::MID_PITCH},
                     {HIGH, MotorSoundManager::HIGH_VOLUME, MotorSoundManager::HIGH_PITCH},
                     {ANGULAR, ANGULAR_VOLUME, ANGULAR_PITCH}};
        for (const auto& band : bands) {
            // The raw pointer is used past this statement, so it relies on the mixer holding the
            // group.
            AudioMixerGroup* group = m->CreateGroup(band.group).get();
            // Silent until their drivers write them.
            group->SetVolumeDb(AudioMixerGroup::SILENCE_DB);
            m->ExposeParameter(band.volume, group, AudioMixer::Parameter::VOLUME);
            m->ExposeParameter(band.pitch, group, AudioMixer::Parameter::PITCH);
        }
        // Calling MainMixer here settles the build order. MainMixer must not call MotorMixer in
        // return, or the static initialisation would re-enter itself.
        m->SetOutputGroup(MainMixer()->Master());
        return m;
    }();
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioAssets::UIGroup() {
    // The name must match the one given to CreateGroup in MainMixer.
    return MainMixer()->FindGroup("UI");
}
std::shared_ptr<AudioMixerGroup> AudioAssets::MusicGroup() {
    return MainMixer()->FindGroup("Music");
}
std::shared_ptr<AudioMixerGroup> AudioAssets::DroneMotorsGroup() {
    return MotorMixer()->Master();
}

std::shared_ptr<AudioMixerGroup> AudioAssets::MotorLoopsGroup() {
    return MotorMixer()->FindGroup(MOTOR_LOOPS);
}
std::shared_ptr<AudioMixerGroup> AudioAssets::LowBandGroup() {
    return MotorMixer()->FindGroup(LOW);
}
std::shared_ptr<AudioMixerGroup> AudioAssets::MidBandGroup() {
    return MotorMixer()->FindGroup(MID);
}
std::shared_ptr<AudioMixerGroup> AudioAssets::HighBandGroup() {
    return MotorMixer()->FindGroup(HIGH);
}
std::shared_ptr<AudioMixerGroup> AudioAssets::AngularGroup() {
    return MotorMixer()->FindGroup(ANGULAR);
}

std::shared_ptr<AudioClip> AudioAssets::Clip(const std::string& fileName) {
    static std::map<std::string, std::shared_ptr<AudioClip>> clips;
    auto it = clips.find(fileName);
    if (it != clips.end()) return it->second;
    std::shared_ptr<AudioClip> clip = AudioClip::LoadWav(AssetPath("sounds/" + fileName));
    // The result is stored even when it is null, so a file that failed to load is not tried again.
    // The key is the bare name, such as "motor_low.wav", without the "sounds/" folder.
    clips.emplace(fileName, clip);
    return clip;
}

}  // namespace nimbrel
