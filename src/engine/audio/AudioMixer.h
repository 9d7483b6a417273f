#pragma once
// Our mixer tree (OpenAL has none): a mixer owns groups in a tree under its master group; each group has a
// volume in dB (-80 dB is silence, +20 dB the most) and a pitch ratio (0.01 .. 10). A mixer's master may feed
// a group of another mixer, so a mixer can carry its own exposed master volume (the motor sounds do). Exposed
// parameters give names to group volumes and pitches, set with SetFloat. A source's gain is its volume times
// the linear gains of its group and every group above it; its pitch likewise multiplies.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

class AudioMixer;

class AudioMixerGroup {
public:
    static constexpr float SILENCE_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;
    static constexpr float MIN_PITCH = 0.01f;
    static constexpr float MAX_PITCH = 10.0f;

    const std::string& Name() const { return _name; }
    AudioMixer* Mixer() const { return _mixer; }
    AudioMixerGroup* Parent() const { return _parent; }

    float VolumeDb() const { return _volumeDb; }
    void SetVolumeDb(float db);
    float Pitch() const { return _pitch; }
    void SetPitch(float ratio);
    // This group alone, as a linear factor (0 at -80 dB).
    float LinearGain() const;
    // Products over this group, its ancestors and, through routed mixers, their groups.
    float EffectiveGain() const;
    float EffectivePitch() const;

    static float DbToLinear(float db);

private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
        : _name(std::move(name)), _mixer(mixer), _parent(parent) {}
    std::string _name;
    AudioMixer* _mixer;
    AudioMixerGroup* _parent;
    float _volumeDb = 0.0f;
    float _pitch = 1.0f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    enum class Parameter { VOLUME, PITCH };

    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& Name() const { return _name; }
    // Shared handles to groups keep their mixer alive.
    std::shared_ptr<AudioMixerGroup> Master();
    std::shared_ptr<AudioMixerGroup> CreateGroup(std::string name, AudioMixerGroup* parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);

    // Feeds this mixer's master into a group of another mixer (none: straight to the output). A route that
    // would loop back into this mixer is refused.
    bool SetOutputGroup(std::shared_ptr<AudioMixerGroup> group);
    AudioMixerGroup* OutputGroup() const { return _output.get(); }

    // Names a group's volume (dB) or pitch (ratio) for SetFloat. A name can be exposed once per mixer.
    bool ExposeParameter(std::string name, AudioMixerGroup* group, Parameter kind);
    // Sets an exposed parameter, clamped to its valid range; false (logged) for a name the mixer does not
    // expose.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

private:
    explicit AudioMixer(std::string name);
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
        Parameter kind;
    };
    const Exposed* Find(std::string_view name) const;

    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;  // [0] is the master
    std::vector<Exposed> _exposed;
    std::shared_ptr<AudioMixerGroup> _output;
};

}  // namespace nimbrel
