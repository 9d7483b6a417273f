#pragma once
// Keyframed curve: cubic Hermite between neighbouring keys, held at the end values outside the key range.
// Evaluation is a binary search plus one polynomial and never allocates, so flight code can call it every
// step.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace nimbrel {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : Time(time), Value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : Time(time), Value(value), InTangent(inTangent), OutTangent(outTangent) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; a key whose time is already taken (or not a number) is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // A straight line between two keys (end slopes equal to the line's).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    int Length() const { return static_cast<int>(_keys.size()); }
    const std::vector<Keyframe>& Keys() const { return _keys; }
    const Keyframe& operator[](int index) const { return _keys[static_cast<size_t>(index)]; }

    // Inserts in time order and returns the key's index, or -1 when a key already has this time (nothing
    // added).
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    int AddKey(const Keyframe& key);
    // Replaces key `index` (re-sorting by time); -1 when another key has the new time or the index is
    // invalid.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    void Clear() { _keys.clear(); }

    // Empty curve: 0. Outside the key range: the first or last key's value. Exact at key times.
    float Evaluate(float time) const;

    // Inner key: slope = (1 + w)/2 * left segment slope + (1 - w)/2 * right segment slope, both tangents
    // alike. End keys take the slope of their only segment; a lone key gets 0.
    void SmoothTangents(int index, float weight);

    // {"m_Curve":[{"time":0,"value":0,"inSlope":0,"outSlope":0}, ...]}
    ordered_json ToJson() const;
    // Unknown members are ignored; a key without a slope gets the weight-0 smoothed slope. On a malformed
    // curve the error is logged, false is returned and the curve keeps its previous keys.
    bool FromJson(const ordered_json& json);
    // As FromJson, without logging: `problem` says what is wrong.
    static bool Parse(const ordered_json& json, AnimationCurve& out, std::string& problem);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

// Curves as members of JSON records (part files, profiles).
template <>
struct JsonTraits<AnimationCurve> {
    static ordered_json Write(const AnimationCurve& curve) { return curve.ToJson(); }
    static bool Read(const ordered_json& json, AnimationCurve& curve) {
        std::string problem;
        return AnimationCurve::Parse(json, curve, problem);
    }
};

}  // namespace nimbrel
