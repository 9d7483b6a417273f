#pragma once
// Plain position and rotation values as track and ghost files store them: {"X":..,"Y":..,"Z":..[,"W":..]}.
#include <cmath>

#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace nimbrel::CustomSerializable {

struct Vector3 {
    float X = 0;
    float Y = 0;
    float Z = 0;

    Vector3() = default;
    Vector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
    explicit Vector3(const nimbrel::Vector3& v) : X(v.x), Y(v.y), Z(v.z) {}
    nimbrel::Vector3 ToVector3() const { return {X, Y, Z}; }

    bool operator==(const Vector3&) const = default;

    static const JsonFieldTable<Vector3>& Fields() {
        static const auto fields = JsonFields<Vector3>(
            JsonField("X", &Vector3::X), JsonField("Y", &Vector3::Y), JsonField("Z", &Vector3::Z));
        return fields;
    }
};

struct Quaternion {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 0;

    Quaternion() = default;
    Quaternion(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
    explicit Quaternion(const nimbrel::Quaternion& q) : X(q.x), Y(q.y), Z(q.z), W(q.w) {}
    // Files may hold no rotation at all (a missing member reads as zero) or an unnormalised one: a rotation
    // shorter than 1e-6, or not finite, becomes the identity; any other is normalised (one already of unit
    // length comes back unchanged, to the bit).
    nimbrel::Quaternion ToQuaternion() const {
        const float length = std::sqrt(X * X + Y * Y + Z * Z + W * W);
        if (!(length >= 1e-6f) || !std::isfinite(length)) return nimbrel::Quaternion::Identity();
        if (std::fabs(length - 1.0f) <= 1e-6f) return {X, Y, Z, W};
        return {X / length, Y / length, Z / length, W / length};
    }

    bool operator==(const Quaternion&) const = default;

    static const JsonFieldTable<Quaternion>& Fields() {
        static const auto fields =
            JsonFields<Quaternion>(JsonField("X", &Quaternion::X), JsonField("Y", &Quaternion::Y),
                                   JsonField("Z", &Quaternion::Z), JsonField("W", &Quaternion::W));
        return fields;
    }
};

}  // namespace nimbrel::CustomSerializable
