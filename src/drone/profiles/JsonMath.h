#pragma once
// Engine vectors and rotations in part files: objects with lower-case members {x, y, z} and {x, y, z, w}.
#include "engine/animation/AnimationCurve.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"

namespace nimbrel {

template <>
struct JsonTraits<Vector3> {
    static ordered_json Write(const Vector3& v) {
        ordered_json o = ordered_json::object();
        o["x"] = JsonFloat(v.x);
        o["y"] = JsonFloat(v.y);
        o["z"] = JsonFloat(v.z);
        return o;
    }
    static bool Read(const ordered_json& json, Vector3& v) {
        if (!json.is_object()) return false;
        Vector3 read = v;
        for (auto [key, slot] : {std::pair{"x", &read.x}, std::pair{"y", &read.y}, std::pair{"z", &read.z}}) {
            auto found = json.find(key);
            if (found != json.end() && !JsonReadValue(*found, *slot)) return false;
        }
        v = read;
        return true;
    }
};

template <>
struct JsonTraits<Quaternion> {
    static ordered_json Write(const Quaternion& q) {
        ordered_json o = ordered_json::object();
        o["x"] = JsonFloat(q.x);
        o["y"] = JsonFloat(q.y);
        o["z"] = JsonFloat(q.z);
        o["w"] = JsonFloat(q.w);
        return o;
    }
    static bool Read(const ordered_json& json, Quaternion& q) {
        if (!json.is_object()) return false;
        Quaternion read = q;
        for (auto [key, slot] : {std::pair{"x", &read.x}, std::pair{"y", &read.y}, std::pair{"z", &read.z},
                                 std::pair{"w", &read.w}}) {
            auto found = json.find(key);
            if (found != json.end() && !JsonReadValue(*found, *slot)) return false;
        }
        NormalizeRotation(read);
        q = read;
        return true;
    }

private:
    // A hand-written rotation that is not quite unit length would shear the part it places.
    static void NormalizeRotation(Quaternion& q) {
        float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (n > 1e-6f) {
            q = {q.x / n, q.y / n, q.z / n, q.w / n};
        } else {
            q = Quaternion::Identity();
        }
    }
};

// Keyframed curves in part and profile files: {"m_Curve":[{"time", "value", "inSlope", "outSlope"}]}.
template <>
struct JsonTraits<AnimationCurve> {
    static ordered_json Write(const AnimationCurve& curve) { return curve.ToJson(); }
    static bool Read(const ordered_json& json, AnimationCurve& curve) { return curve.FromJson(json); }
};

}  // namespace nimbrel
