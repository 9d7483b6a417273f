#pragma once
// Counts the pixels of a captured picture inside a screen rectangle (rows from the bottom, as the UI's world
// rectangles and the capture both count them) that pass a test, to tell a drawn picture from an empty area.
// The capture may be smaller than the screen (the render scale), so the rectangle is scaled to it.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace nimbrel::testing {

inline int CountPixels(const Texture2D& image, Vector2 screen, Rect area,
                       const std::function<bool(Color32)>& test) {
    const float sx = static_cast<float>(image.Width()) / screen.x,
                sy = static_cast<float>(image.Height()) / screen.y;
    area = {area.x * sx, area.y * sy, area.width * sx, area.height * sy};
    const int x0 = std::max(0, static_cast<int>(std::floor(area.XMin())));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.YMin())));
    const int x1 = std::min(image.Width(), static_cast<int>(std::ceil(area.XMax())));
    const int y1 = std::min(image.Height(), static_cast<int>(std::ceil(area.YMax())));
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += test(image.GetPixel32(x, y)) ? 1 : 0;
    return count;
}

// The pictures' orange highlight (what to move) and their light outlines.
inline bool IsHighlight(Color32 p) {
    return p.r > 200 && p.g > 110 && p.g < 200 && p.b < 110;
}
inline bool IsOutline(Color32 p) {
    return p.r > 170 && p.g > 185 && p.b > 200;
}

}  // namespace nimbrel::testing
