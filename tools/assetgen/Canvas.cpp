/*
 * Draws shapes into an 8-bit RGBA image by calling a function at the centre of every pixel, and
 * saves the result as PNG. The shape functions return a distance in pixels, negative inside, which
 * Fill turns into coverage. Over applies Fill itself and so takes distances, while Paint and Cut
 * expect coverage from 0 to 1. Calls act on the pixels left by earlier ones, so their order
 * matters.
 */
#include "Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4, 0) {}

// Does not blend: the higher alpha wins and brings its colour, and a tie goes to the newer paint.
// Alpha 100 painted over 200 changes nothing.
void Canvas::Paint(const std::function<double(double, double)>& coverage, double r, double g, double b) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double c = std::clamp(coverage(x + 0.5, y + 0.5), 0.0, 1.0);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            uint8_t a = static_cast<uint8_t>(std::lround(c * 255));
            if (a >= p[3]) {
                p[0] = static_cast<uint8_t>(r * 255);
                p[1] = static_cast<uint8_t>(g * 255);
                p[2] = static_cast<uint8_t>(b * 255);
                p[3] = a;
            } else if (p[3] == 0) {
                p[0] = p[1] = p[2] = 255;
            }
        }
}

// Scales alpha down and leaves colour alone: coverage 0.25 turns alpha 200 into 150.
void Canvas::Cut(const std::function<double(double, double)>& coverage) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double c = std::clamp(coverage(x + 0.5, y + 0.5), 0.0, 1.0);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[3] = static_cast<uint8_t>(std::lround(p[3] * (1 - c)));
        }
}

void Canvas::Over(const Shape& shape, Rgba color) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double sa = color.a * Fill(shape(x + 0.5, y + 0.5));
            // Besides saving work, this keeps oa above zero for the division in mix.
            if (sa <= 0) continue;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            const double da = p[3] / 255.0;
            const double oa = sa + da * (1 - sa);
            // Stored colours are not multiplied by alpha, so each side is weighted by its own
            // alpha and the sum divided by the result's. White at 0.5 over opaque black gives 128.
            auto mix = [&](uint8_t d, double s) {
                return static_cast<uint8_t>(
                    std::lround(std::clamp((s * sa + d / 255.0 * da * (1 - sa)) / oa, 0.0, 1.0) * 255));
            };
            p[0] = mix(p[0], color.r);
            p[1] = mix(p[1], color.g);
            p[2] = mix(p[2], color.b);
            p[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
}

bool Canvas::Save(const std::string& path) const {
    // Transparent pixels keep a white colour so filtering never darkens edges.
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

// Spreads the edge over one pixel: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
double Fill(double d) {
    return std::clamp(0.5 - d, 0.0, 1.0);
}
// Measures to a box shrunk by r, then subtracts r to round the corners; hw and hh are half sizes,
// and r should not exceed either. With 10, 6 and r = 2 the centre gives -4 - 2 = -6.
double RoundedBox(double x, double y, double cx, double cy, double hw, double hh, double r) {
    double qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}
double CircleD(double x, double y, double cx, double cy, double r) {
    return std::hypot(x - cx, y - cy) - r;
}
// Clamping t to the segment gives round ends. The two ends must differ, since their squared
// distance is the divisor.
double Segment(double x, double y, double ax, double ay, double bx, double by, double halfWidth) {
    double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}
// The largest of three signed edge distances, negative inside only if the corners' cross product
// is positive; AnyTriangle swaps two corners to ensure that.
double Triangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    auto edge = [&](double x0, double y0, double x1, double y1) {
        double ex = x1 - x0, ey = y1 - y0, len = std::hypot(ex, ey);
        return ((x - x0) * ey - (y - y0) * ex) / len;
    };
    double e0 = edge(ax, ay, bx, by), e1 = edge(bx, by, cx, cy), e2 = edge(cx, cy, ax, ay);
    return std::max({e0, e1, e2});
}

double AnyTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
    const double cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return cross > 0 ? Triangle(x, y, ax, ay, bx, by, cx, cy) : Triangle(x, y, ax, ay, cx, cy, bx, by);
}

double EllipseD(double x, double y, double cx, double cy, double a, double b) {
    const double u = (x - cx) / a, v = (y - cy) / b;
    const double k = std::hypot(u, v);
    // At the centre the gradient below would be 0 / 0.
    if (k == 0) return -std::min(a, b);
    // The gradient's length turns the implicit value into a distance near the edge.
    const double gradient = std::hypot(u / a, v / b) / k;
    // With a = 4, b = 2 and a point 5 to the right, k is 1.25 and the gradient 0.25, giving a
    // distance of 1.
    return (k - 1) / gradient;
}

// Angles are in radians with a1 not below a0. The point's angle is shifted by full turns to start
// from a0, so an arc may cross the atan2 seam: for 3 to 4, an angle of -3 becomes about 3.28 and
// counts as inside.
double ArcD(double x, double y, double cx, double cy, double r, double a0, double a1, double halfWidth) {
    constexpr double TAU = 6.283185307179586;
    double angle = std::atan2(y - cy, x - cx);
    while (angle < a0) angle += TAU;
    while (angle > a0 + TAU) angle -= TAU;
    if (angle <= a1) return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
    // Beyond the sweep the nearer end point decides, which gives the arc round caps.
    const double d0 = std::hypot(x - cx - r * std::cos(a0), y - cy - r * std::sin(a0));
    const double d1 = std::hypot(x - cx - r * std::cos(a1), y - cy - r * std::sin(a1));
    return std::min(d0, d1) - halfWidth;
}

}  // namespace assetgen
