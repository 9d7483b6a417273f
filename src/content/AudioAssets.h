#pragma once
// The application's mixers and interface sounds. The main mixer carries the interface and music groups; the
// drone motors have a mixer of their own, fed into the main master, so that its exposed "MasterVolume" dims
// the motors and nothing else.
#include <memory>
#include <string>

namespace nimbrel {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;

struct AudioAssets {
    static const std::shared_ptr<AudioMixer>& MainMixer();
    static const std::shared_ptr<AudioMixer>& MotorMixer();
    static std::shared_ptr<AudioMixerGroup> UIGroup();
    static std::shared_ptr<AudioMixerGroup> MusicGroup();
    // The motor mixer's master; the drone's motor sounds play into groups below it.
    static std::shared_ptr<AudioMixerGroup> DroneMotorsGroup();

    // A clip of assets/sounds, read once; none (logged) when the file is missing.
    static std::shared_ptr<AudioClip> Clip(const std::string& fileName);
};

}  // namespace nimbrel
