#pragma once
// Engine vectors and rotations as JSON objects with lower-case members ({"x":..,"y":..}), the form part files
// and profiles use. A missing member keeps its value; a member that is not a number makes the whole value
// invalid.
#include <initializer_list>
#include <utility>

#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"

namespace nimbrel {
namespace json_detail {

inline ordered_json WriteMembers(std::initializer_list<std::pair<const char*, float>> members) {
    ordered_json object = ordered_json::object();
    for (const auto& [name, value] : members) object[name] = JsonFloat(value);
    return object;
}

inline bool ReadMembers(const ordered_json& json,
                        std::initializer_list<std::pair<const char*, float*>> members) {
    if (!json.is_object()) return false;
    float read[4] = {};
    size_t i = 0;
    for (const auto& [name, target] : members) {
        read[i] = *target;
        auto found = json.find(name);
        if (found != json.end() && !JsonReadValue(*found, read[i])) return false;
        ++i;
    }
    i = 0;
    for (const auto& member : members) *member.second = read[i++];
    return true;
}

}  // namespace json_detail

template <>
struct JsonTraits<Vector2> {
    static ordered_json Write(const Vector2& v) {
        return json_detail::WriteMembers({{"x", v.x}, {"y", v.y}});
    }
    static bool Read(const ordered_json& json, Vector2& v) {
        return json_detail::ReadMembers(json, {{"x", &v.x}, {"y", &v.y}});
    }
};

template <>
struct JsonTraits<Vector3> {
    static ordered_json Write(const Vector3& v) {
        return json_detail::WriteMembers({{"x", v.x}, {"y", v.y}, {"z", v.z}});
    }
    static bool Read(const ordered_json& json, Vector3& v) {
        return json_detail::ReadMembers(json, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
    }
};

template <>
struct JsonTraits<Quaternion> {
    static ordered_json Write(const Quaternion& q) {
        return json_detail::WriteMembers({{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
    }
    static bool Read(const ordered_json& json, Quaternion& q) {
        return json_detail::ReadMembers(json, {{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}});
    }
};

}  // namespace nimbrel
