#pragma once
// Small value types shared by the UI layer. Screen space is in pixels with the origin at the bottom-left
// corner and y pointing up, the same space as RectTransform world corners and pointer positions.
#include <algorithm>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace nimbrel {

// Padding of a layout group, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
};

// Where content sits inside a rectangle; rows top to bottom, columns left to right.
enum class TextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT
};
// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom (layout measures downwards from the top).
inline float VerticalFractionFromTop(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

enum class RectAxis { HORIZONTAL = 0, VERTICAL = 1 };
enum class RectEdge { LEFT, RIGHT, TOP, BOTTOM };

inline float& AxisRef(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
inline float AxisOf(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace nimbrel
