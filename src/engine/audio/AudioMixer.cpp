/*
 * Works out how loud and how fast a sound plays by multiplying volumes and pitches along a chain
 * of groups. Each mixer makes and owns its groups; the chain climbs parent links to the master,
 * then crosses into another mixer through the output group. SetOutputGroup refuses routes that
 * would close a loop, so the walks in EffectiveGain and EffectivePitch come to an end. Exposed
 * parameters reach the same group setters by name.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace nimbrel {
namespace {
// A chain longer than this is a routing loop that slipped through.
constexpr int MAX_CHAIN = 64;
}  // namespace

float AudioMixerGroup::DbToLinear(float db) {
    // The negated test sends NaN to 0 as well. Above the floor the gain is 10^(dB/20): -20 dB
    // gives 0.1, 0 dB gives 1, and +20 dB or more gives 10.
    if (!(db > SILENCE_DB)) return 0.0f;
    return std::pow(10.0f, std::fmin(db, MAX_DB) / 20.0f);
}

void AudioMixerGroup::SetVolumeDb(float db) {
    // NaN is dropped and the previous volume stays, since one NaN would spoil the product for
    // every group below.
    if (std::isnan(db)) return;
    _volumeDb = Mathf::Clamp(db, SILENCE_DB, MAX_DB);
}

void AudioMixerGroup::SetPitch(float ratio) {
    if (std::isnan(ratio)) return;
    _pitch = Mathf::Clamp(ratio, MIN_PITCH, MAX_PITCH);
}

float AudioMixerGroup::LinearGain() const {
    return DbToLinear(_volumeDb);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    int steps = 0;
    // A group without a parent is a master, so the walk goes on in the group its mixer feeds, or
    // ends there. A group at -20 dB under a master at +20 dB gives 0.1 * 10 = 1.
    for (const AudioMixerGroup* g = this; g && steps < MAX_CHAIN; ++steps) {
        gain *= g->LinearGain();
        g = g->_parent ? g->_parent : g->_mixer->OutputGroup();
    }
    return gain;
}

float AudioMixerGroup::EffectivePitch() const {
    float pitch = 1.0f;
    int steps = 0;
    for (const AudioMixerGroup* g = this; g && steps < MAX_CHAIN; ++steps) {
        pitch *= g->_pitch;
        g = g->_parent ? g->_parent : g->_mixer->OutputGroup();
    }
    return pitch;
}

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {
    _groups.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", this, nullptr)));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Master() {
    // The handle shares the mixer's reference count but points at the group, which stays owned by
    // _groups.
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), _groups.front().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::CreateGroup(std::string name, AudioMixerGroup* parent) {
    if (parent && parent->_mixer != this) {
        Log::Error(
            Str("AudioMixer :: CreateGroup :: '", name, "' cannot hang under a group of another mixer"));
        return nullptr;
    }
    if (!parent) parent = _groups.front().get();
    // Groups are allocated singly, so their addresses hold when the vector grows; child groups,
    // exposed parameters and handles keep those pointers.
    _groups.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), this, parent)));
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), _groups.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    // CreateGroup accepts duplicate names; the group made first wins here.
    for (auto& g : _groups)
        if (g->Name() == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
    return nullptr;
}

bool AudioMixer::SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) {
    // Follows the same path as EffectiveGain. If A already feeds B, routing B into a group of A
    // climbs to A's master, crosses into B and is refused, leaving B's old route in place. A null
    // group skips the walk and clears the route.
    for (const AudioMixerGroup* g = group.get(); g;
         g = g->Parent() ? g->Parent() : g->Mixer()->OutputGroup()) {
        if (g->Mixer() == this) {
            Log::Error(Str("AudioMixer :: SetOutputGroup :: routing '", _name, "' into '", group->Name(),
                           "' would loop"));
            return false;
        }
    }
    _output = std::move(group);
    return true;
}

const AudioMixer::Exposed* AudioMixer::Find(std::string_view name) const {
    for (auto& e : _exposed)
        if (e.name == name) return &e;
    return nullptr;
}

bool AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group, Parameter kind) {
    // The entry holds a plain pointer, which stays valid because the group must belong to this
    // mixer and lives as long as it does.
    if (!group || group->_mixer != this || Find(name)) {
        Log::Error(Str("AudioMixer :: ExposeParameter :: cannot expose '", name, "' on '", _name, "'"));
        return false;
    }
    _exposed.push_back({std::move(name), group, kind});
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const Exposed* e = Find(name);
    if (!e) {
        Log::Error(Str("AudioMixer :: SetFloat :: '", _name, "' exposes no parameter '", name, "'"));
        return false;
    }
    if (e->kind == Parameter::VOLUME)
        e->group->SetVolumeDb(value);
    else
        e->group->SetPitch(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Exposed* e = Find(name);
    // An unknown name leaves value untouched and, unlike in SetFloat, logs nothing.
    if (!e) return false;
    value = e->kind == Parameter::VOLUME ? e->group->VolumeDb() : e->group->Pitch();
    return true;
}

}  // namespace nimbrel
