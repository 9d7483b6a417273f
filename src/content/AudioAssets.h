#pragma once
// The application's mixers and interface sounds. The main mixer carries the interface and music groups; the
// drone has a mixer of its own, fed into the main master, so that its exposed "MasterVolume" dims the drone
// and nothing else. Below its master: the motors' own loops, the three throttle bands (Low, Mid, High, each
// with an exposed volume and pitch) and the angular whine (its volume and pitch exposed as well).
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
    // The loop each motor plays and the drone's own manoeuvre noise.
    static std::shared_ptr<AudioMixerGroup> MotorLoopsGroup();
    static std::shared_ptr<AudioMixerGroup> LowBandGroup();
    static std::shared_ptr<AudioMixerGroup> MidBandGroup();
    static std::shared_ptr<AudioMixerGroup> HighBandGroup();
    static std::shared_ptr<AudioMixerGroup> AngularGroup();

    // A clip of assets/sounds, read once; none (logged) when the file is missing.
    static std::shared_ptr<AudioClip> Clip(const std::string& fileName);
};

}  // namespace nimbrel
