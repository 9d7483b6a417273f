#pragma once
// The generator's drawing surface and its shapes. Shapes are signed distances in pixels (negative inside), so
// every edge is anti-aliased the same way and shapes combine with min (union) and max (intersection).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

using Shape = std::function<double(double, double)>;

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

class Canvas {
public:
    int w, h;
    std::vector<uint8_t> rgba;

    Canvas(int width, int height);
    // Paints white (or the colour) with the coverage as alpha, keeping the larger alpha.
    void Paint(const std::function<double(double, double)>& coverage, double r = 1, double g = 1,
               double b = 1);
    void Cut(const std::function<double(double, double)>& coverage);
    // Lays a shape in the colour over what is there (source over), for pictures of many colours.
    void Over(const Shape& shape, Rgba color);
    bool Save(const std::string& path) const;
};

// Anti-aliased coverage from a signed distance in pixels (negative inside).
double Fill(double d);
double RoundedBox(double x, double y, double cx, double cy, double hw, double hh, double r);
double CircleD(double x, double y, double cx, double cy, double r);
double Segment(double x, double y, double ax, double ay, double bx, double by, double halfWidth);
// Signed distance to a triangle (negative inside), vertices clockwise on screen (y down).
double Triangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy);
// The same for either winding.
double AnyTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy);
// An ellipse of half axes a and b (close to exact near the edge, which is all the anti-aliasing reads).
double EllipseD(double x, double y, double cx, double cy, double a, double b);
// A stroke of half width along a circle of radius r from angle a0 to a1 (radians, y down, a0 < a1), with
// round ends.
double ArcD(double x, double y, double cx, double cy, double r, double a0, double a1, double halfWidth);

}  // namespace assetgen
