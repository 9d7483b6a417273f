/*
 * Stores keys sorted by time with no two at the same time, and interpolates between them. Both
 * constructors and MoveKey go through AddKey, which keeps that order, while Parse sorts and
 * filters a whole list itself before replacing the stored keys. Evaluate and SegmentSlope depend
 * on the order: the first for its binary search, the second for a time difference that is not
 * zero.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {

// Comparator for lower_bound, which compares a key with a bare time.
bool TimeLess(const Keyframe& key, float time) {
    return key.Time < time;
}

float SegmentSlope(const Keyframe& a, const Keyframe& b) {
    return (b.Value - a.Value) / (b.Time - a.Time);
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    _keys.reserve(keys.size());
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    _keys.reserve(keys.size());
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero, so the result is a single key that holds valueStart
    // everywhere.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // The slope goes to the two tangents that face each other, which makes the cubic a straight
    // line. From (0, 0) to (2, 10) the slope is 5, and at time 1 the tangent terms 1.25 and -1.25
    // cancel, leaving 5.
    return AnimationCurve{Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)};
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // NaN compares false with everything, so such a key would have no place in the order and would
    // break the binary searches.
    if (std::isnan(key.Time)) return -1;
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.Time, TimeLess);
    if (at != _keys.end() && at->Time == key.Time) return -1;
    at = _keys.insert(at, key);
    return static_cast<int>(at - _keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) {
        Log::Error(Str("AnimationCurve :: MoveKey :: index ", index, " out of range"));
        return -1;
    }
    if (std::isnan(key.Time)) return -1;
    // Looks for a clash before erasing, so a refused move leaves the curve untouched. The key's
    // own index is skipped, which allows a change of value or tangents at the same time.
    for (int i = 0; i < Length(); ++i)
        if (i != index && _keys[static_cast<size_t>(i)].Time == key.Time) return -1;
    _keys.erase(_keys.begin() + index);
    // The new time may put the key elsewhere in the order, so the returned index can differ from
    // the one passed in.
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) {
        Log::Error(Str("AnimationCurve :: RemoveKey :: index ", index, " out of range"));
        return;
    }
    _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    if (!(time > first.Time)) return first.Value;  // also catches NaN
    if (time >= last.Time) return last.Value;

    // The first key strictly after `time`; it exists and is not the first key.
    auto right = std::upper_bound(_keys.begin() + 1, _keys.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.Time; });
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    // An infinite tangent makes the segment a step.
    if (!std::isfinite(a.OutTangent) || !std::isfinite(b.InTangent)) return a.Value;

    // The position s runs from 0 to 1 within the segment. Tangents are slopes per unit of time, so
    // they are multiplied by span to fit that scale.
    const float span = b.Time - a.Time;
    const float s = (time - a.Time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // These weights blend the end values and tangents. At s = 0.5 they are 0.5, 0.125, 0.5 and
    // -0.125, so flat tangents between values 0 and 10 give 5; at s = 0.25 the same segment gives
    // 1.5625.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    const int n = Length();
    if (index < 0 || index >= n) {
        Log::Error(Str("AnimationCurve :: SmoothTangents :: index ", index, " out of range"));
        return;
    }
    const auto i = static_cast<size_t>(index);
    float slope = 0.0f;
    if (n == 1) {
        slope = 0.0f;
    } else if (index == 0) {
        slope = SegmentSlope(_keys[0], _keys[1]);
    } else if (index == n - 1) {
        slope = SegmentSlope(_keys[i - 1], _keys[i]);
    } else {
        const float left = SegmentSlope(_keys[i - 1], _keys[i]);
        const float right = SegmentSlope(_keys[i], _keys[i + 1]);
        // A weight of 0 averages both sides: slopes 2 and 4 give 3. A weight of 1 uses the left
        // slope alone, and -1 the right.
        slope = (1 + weight) * 0.5f * left + (1 - weight) * 0.5f * right;
    }
    _keys[i].InTangent = slope;
    _keys[i].OutTangent = slope;
}

ordered_json AnimationCurve::ToJson() const {
    ordered_json keys = ordered_json::array();
    for (const Keyframe& key : _keys) {
        ordered_json k;
        k["time"] = JsonFloat(key.Time);
        k["value"] = JsonFloat(key.Value);
        k["inSlope"] = JsonFloat(key.InTangent);
        k["outSlope"] = JsonFloat(key.OutTangent);
        keys.push_back(std::move(k));
    }
    ordered_json json;
    json["m_Curve"] = std::move(keys);
    return json;
}

bool AnimationCurve::FromJson(const ordered_json& json) {
    std::string problem;
    if (Parse(json, *this, problem)) return true;
    Log::Error(Str("AnimationCurve :: FromJson :: ", problem));
    return false;
}

// Works on local lists and assigns to out only at the very end, so each failing return leaves the
// caller's curve as it was.
bool AnimationCurve::Parse(const ordered_json& json, AnimationCurve& out, std::string& problem) {
    if (!json.is_object()) {
        problem = "a curve must be an object";
        return false;
    }
    auto member = json.find("m_Curve");
    if (member == json.end() || !member->is_array()) {
        problem = "the m_Curve array is missing";
        return false;
    }

    struct Read {
        Keyframe key;
        // Remember which slopes the file supplied, because a missing slope and a slope of 0 look
        // the same in the key itself.
        bool hasIn, hasOut;
    };
    std::vector<Read> keys;
    keys.reserve(member->size());
    auto number = [](const ordered_json& key, const char* name, float& value) {
        auto it = key.find(name);
        return it != key.end() && JsonReadValue(*it, value);
    };
    for (size_t i = 0; i < member->size(); ++i) {
        const auto& k = (*member)[i];
        Read r{};
        if (!k.is_object() || !number(k, "time", r.key.Time) || !number(k, "value", r.key.Value) ||
            !std::isfinite(r.key.Time) || !std::isfinite(r.key.Value)) {
            problem = Str("key ", i, " needs a finite time and value");
            return false;
        }
        r.hasIn = number(k, "inSlope", r.key.InTangent);
        r.hasOut = number(k, "outSlope", r.key.OutTangent);
        keys.push_back(r);
    }
    // A stable sort keeps keys of equal time in file order, so the first one in the file is the
    // one that survives the duplicate check below.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Read& a, const Read& b) { return a.key.Time < b.key.Time; });

    AnimationCurve read;
    read._keys.reserve(keys.size());
    std::vector<const Read*> kept;
    for (const Read& r : keys) {
        if (!read._keys.empty() && read._keys.back().Time == r.key.Time) {
            Log::Warning(
                Str("AnimationCurve :: FromJson :: a second key at time ", r.key.Time, " was skipped"));
            continue;
        }
        read._keys.push_back(r.key);
        // These pointers refer into the sorted list, which must not grow or be reordered from here
        // on.
        kept.push_back(&r);
    }
    // Smoothing reads only neighbouring times and values, so filling slopes in place is order-independent.
    for (int i = 0; i < read.Length(); ++i) {
        const Read& r = *kept[static_cast<size_t>(i)];
        if (r.hasIn && r.hasOut) continue;
        // Sets both tangents, so the lines below put back the one the file did supply.
        read.SmoothTangents(i, 0.0f);
        Keyframe& key = read._keys[static_cast<size_t>(i)];
        if (r.hasIn) key.InTangent = r.key.InTangent;
        if (r.hasOut) key.OutTangent = r.key.OutTangent;
    }
    out._keys = std::move(read._keys);
    return true;
}

}  // namespace nimbrel
