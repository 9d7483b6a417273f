#pragma once
// RGBA colour with float channels (0..1 for ordinary colours; arithmetic may leave that range until Clamp01).
#include <cstdint>
#include <ostream>

#include "engine/math/Mathf.h"

namespace nimbrel {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Channels given as 0..255, as colour pickers show them.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr bool operator==(const Color&) const = default;

    // The same colour with another alpha ("colour kept" edits).
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color Clamped01() const {
        return {Mathf::Clamp01(r), Mathf::Clamp01(g), Mathf::Clamp01(b), Mathf::Clamp01(a)};
    }

    static Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }
    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }

    // Packed 8-bit RGBA in memory order r, g, b, a (little-endian uint32), clamped and rounded.
    uint32_t ToRgba8() const {
        auto channel = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
        return channel(r) | (channel(g) << 8) | (channel(b) << 16) | (channel(a) << 24);
    }
};
inline constexpr Color operator*(float s, Color c) {
    return c * s;
}

inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace nimbrel
