#pragma once
// Counts the pixels of captured pictures inside a screen rectangle (rows from the bottom, as the UI's world
// rectangles and the capture both count them) that pass a test, to tell a drawn picture from an empty area.
// The capture may be smaller than the screen (the render scale), so the rectangle is scaled to it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace nimbrel::testing {

// Pixels (x, y) of an image of `size` inside the rectangle that pass the test.
inline int CountPixelsAt(Vector2 size, Vector2 screen, Rect area, const std::function<bool(int, int)>& test) {
    const float sx = size.x / screen.x, sy = size.y / screen.y;
    const int x0 = std::max(0, static_cast<int>(std::floor(area.XMin() * sx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.YMin() * sy)));
    const int x1 = std::min(static_cast<int>(size.x), static_cast<int>(std::ceil(area.XMax() * sx)));
    const int y1 = std::min(static_cast<int>(size.y), static_cast<int>(std::ceil(area.YMax() * sy)));
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += test(x, y) ? 1 : 0;
    return count;
}

inline int CountPixels(const Texture2D& image, Vector2 screen, Rect area,
                       const std::function<bool(Color32)>& test) {
    const Vector2 size{static_cast<float>(image.Width()), static_cast<float>(image.Height())};
    return CountPixelsAt(size, screen, area, [&](int x, int y) { return test(image.GetPixel32(x, y)); });
}

// Pixels that differ between two captures of one size by more than `delta` in a channel: something moved.
inline int CountChangedPixels(const Texture2D& a, const Texture2D& b, Vector2 screen, Rect area, int delta) {
    const Vector2 size{static_cast<float>(a.Width()), static_cast<float>(a.Height())};
    return CountPixelsAt(size, screen, area, [&](int x, int y) {
        const Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
        return std::abs(p.r - q.r) > delta || std::abs(p.g - q.g) > delta || std::abs(p.b - q.b) > delta;
    });
}

// The pictures' orange highlight (what to move) and their light outlines.
inline bool IsHighlight(Color32 p) {
    return p.r > 200 && p.g > 110 && p.g < 200 && p.b < 110;
}
inline bool IsOutline(Color32 p) {
    return p.r > 170 && p.g > 185 && p.b > 200;
}

}  // namespace nimbrel::testing
