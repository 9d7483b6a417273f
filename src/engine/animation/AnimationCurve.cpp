#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {

bool TimeLess(const Keyframe& key, float time) { return key.time < time; }

// A float stored as the double that prints with the float's shortest digits ("0.1", not "0.10000000149011612").
double ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    auto written = std::to_chars(text, text + sizeof(text), value);
    double result = value;
    std::from_chars(text, written.ptr, result);
    return result;
}

float SegmentSlope(const Keyframe& a, const Keyframe& b) { return (b.value - a.value) / (b.time - a.time); }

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
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)};
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (std::isnan(key.time)) return -1;
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time, TimeLess);
    if (at != _keys.end() && at->time == key.time) return -1;
    at = _keys.insert(at, key);
    return static_cast<int>(at - _keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) {
        Log::Error(Str("AnimationCurve :: MoveKey :: index ", index, " out of range"));
        return -1;
    }
    if (std::isnan(key.time)) return -1;
    for (int i = 0; i < Length(); ++i)
        if (i != index && _keys[static_cast<size_t>(i)].time == key.time) return -1;
    _keys.erase(_keys.begin() + index);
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
    if (!(time > first.time)) return first.value;  // also catches NaN
    if (time >= last.time) return last.value;

    // The first key strictly after `time`; it exists and is not the first key.
    auto right = std::upper_bound(_keys.begin() + 1, _keys.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    // An infinite tangent makes the segment a step.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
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
        slope = (1 + weight) * 0.5f * left + (1 - weight) * 0.5f * right;
    }
    _keys[i].inTangent = slope;
    _keys[i].outTangent = slope;
}

nlohmann::ordered_json AnimationCurve::ToJson() const {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const Keyframe& key : _keys) {
        nlohmann::ordered_json k;
        k["time"] = ShortestDouble(key.time);
        k["value"] = ShortestDouble(key.value);
        k["inSlope"] = ShortestDouble(key.inTangent);
        k["outSlope"] = ShortestDouble(key.outTangent);
        keys.push_back(std::move(k));
    }
    nlohmann::ordered_json json;
    json["m_Curve"] = std::move(keys);
    return json;
}

bool AnimationCurve::FromJson(const nlohmann::ordered_json& json) {
    auto fail = [](const std::string& why) {
        Log::Error(Str("AnimationCurve :: FromJson :: ", why));
        return false;
    };
    if (!json.is_object()) return fail("a curve must be an object");
    auto member = json.find("m_Curve");
    if (member == json.end()) return fail("no m_Curve member");
    if (!member->is_array()) return fail("m_Curve must be an array");

    struct Read {
        Keyframe key;
        bool hasIn, hasOut;
    };
    std::vector<Read> keys;
    keys.reserve(member->size());
    auto number = [](const nlohmann::ordered_json& key, const char* name, float& out) {
        auto it = key.find(name);
        if (it == key.end() || !it->is_number()) return false;
        out = it->get<float>();
        return true;
    };
    for (size_t i = 0; i < member->size(); ++i) {
        const auto& k = (*member)[i];
        Read r{};
        if (!k.is_object() || !number(k, "time", r.key.time) || !number(k, "value", r.key.value) ||
            !std::isfinite(r.key.time) || !std::isfinite(r.key.value))
            return fail(Str("key ", i, " needs a finite time and value"));
        r.hasIn = number(k, "inSlope", r.key.inTangent);
        r.hasOut = number(k, "outSlope", r.key.outTangent);
        keys.push_back(r);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Read& a, const Read& b) { return a.key.time < b.key.time; });

    AnimationCurve read;
    read._keys.reserve(keys.size());
    std::vector<const Read*> kept;
    for (const Read& r : keys) {
        if (!read._keys.empty() && read._keys.back().time == r.key.time) {
            Log::Warning(Str("AnimationCurve :: FromJson :: a second key at time ", r.key.time, " was skipped"));
            continue;
        }
        read._keys.push_back(r.key);
        kept.push_back(&r);
    }
    // Smoothing reads only neighbouring times and values, so filling slopes in place is order-independent.
    for (int i = 0; i < read.Length(); ++i) {
        const Read& r = *kept[static_cast<size_t>(i)];
        if (r.hasIn && r.hasOut) continue;
        read.SmoothTangents(i, 0.0f);
        Keyframe& key = read._keys[static_cast<size_t>(i)];
        if (r.hasIn) key.inTangent = r.key.inTangent;
        if (r.hasOut) key.outTangent = r.key.outTangent;
    }
    _keys = std::move(read._keys);
    return true;
}

}  // namespace nimbrel
