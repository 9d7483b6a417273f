/*
 * Builds the lists of named sprites for the flying lessons and the menu, each sprite pairing a
 * name and a size with a function that draws it on a Canvas. Figures are made of signed-distance
 * shapes, which Part and Canvas::Over blend in call order, so later calls cover earlier ones. A
 * drone is described in its own units and a Place maps it to pixels, while the controllers are
 * written directly in picture pixels. LessonPictures hands one Controls value to Radio, Gamepad
 * and Mobile, so the three pictures of a lesson highlight the same input. Nothing is kept between
 * pictures: what a drawing function needs comes in through its parameters or captures.
 */
#include "LessonPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace assetgen {
namespace {

constexpr double PI = 3.14159265358979;
// The controllers and lesson scenes use absolute coordinates laid out for this size, with 256, 128
// as the centre. Changing these two numbers resizes the canvas but does not rescale the drawings.
constexpr int PICTURE_W = 512;
constexpr int PICTURE_H = 256;

constexpr Rgba LINE{0.82, 0.88, 0.96, 1};
constexpr Rgba BODY{0.25, 0.31, 0.41, 1};
constexpr Rgba DARK{0.10, 0.13, 0.19, 1};
constexpr Rgba LIGHT{0.46, 0.53, 0.63, 1};
constexpr Rgba SCREEN{0.06, 0.09, 0.15, 1};
// Translucent, so whatever was drawn before a propeller disc still shows through it.
constexpr Rgba PROP{0.78, 0.86, 0.96, 0.26};
constexpr Rgba ACCENT{1.0, 0.64, 0.18, 1};
constexpr Rgba TAIL{0.95, 0.32, 0.28, 1};
constexpr Rgba GATE{0.22, 0.64, 0.96, 1};
// Half the width of the edge line in pixels: Part draws a band reaching 1.4 to each side of the
// boundary, 2.8 across, so an outlined shape ends 1.4 pixels outside its nominal size.
constexpr double OUTLINE = 1.4;

// Multiplies the alpha instead of setting it, so fades compound: an edge passed as Faded(LINE,
// 0.6) to a Part with alpha 0.5 ends up at 0.3.
Rgba Faded(Rgba c, double alpha) {
    c.a *= alpha;
    return c;
}

// Fills a shape and draws its edge in the outline colour.
void Part(Canvas& c, const Shape& shape, Rgba fill, double alpha = 1, Rgba edge = LINE) {
    // The fill goes first because the edge band straddles the boundary and has to cover the fill's
    // outer 1.4 pixels. The two are blended separately, so at a low alpha the fill shows through
    // the inner half of the line.
    c.Over(shape, Faded(fill, alpha));
    c.Over([shape](double x, double y) { return std::fabs(shape(x, y)) - OUTLINE; }, Faded(edge, alpha));
}

// The start value of 1e9 means far outside, so an empty list gives a shape that paints nothing.
// Merging shapes before Canvas::Over also blends their overlap once instead of once per shape.
Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](double x, double y) {
        double d = 1e9;
        for (const Shape& s : shapes) d = std::min(d, s(x, y));
        return d;
    };
}

// Where a figure drawn in its own units sits: its centre, scale and clockwise turn (radians).
struct Place {
    // The scale must not be zero, because the mapping divides by it.
    double cx, cy, scale = 1, angle = 0;
    Shape operator()(Shape local) const {
        // Copied into the lambda because a Place is often a temporary in the call, while the shape
        // it returns is a separate object that must not point back to it.
        const Place p = *this;
        return [p, local = std::move(local)](double x, double y) {
            // The pixel is taken back into the figure's units, so the shift, scale and turn are
            // undone here rather than applied. With cx 256 and scale 0.5, pixel x 266 becomes
            // local 20.
            const double dx = (x - p.cx) / p.scale, dy = (y - p.cy) / p.scale;
            const double c = std::cos(p.angle), s = std::sin(p.angle);
            // Multiplying by the scale turns the distance back into pixels. For a circle of radius
            // 10, local 20 is 10 units outside, which at scale 0.5 is 5 pixels. Without this, the
            // anti-aliasing and the outline would change width with the figure's size.
            return local(c * dx + s * dy, -s * dx + c * dy) * p.scale;
        };
    }
};

// ---- strokes and arrows ----

using Point = std::array<double, 2>;
using Points = std::vector<Point>;

double Length(const Points& p) {
    double total = 0;
    for (size_t i = 1; i < p.size(); ++i) total += std::hypot(p[i][0] - p[i - 1][0], p[i][1] - p[i - 1][1]);
    return total;
}

// The point `distance` along the path from its start.
Point Along(const Points& p, double distance) {
    // Uses up the distance segment by segment. On a path from 0,0 to 10,0 to 10,10, distance 14
    // leaves 4 for the second segment and gives 10,4.
    for (size_t i = 1; i < p.size(); ++i) {
        const double len = std::hypot(p[i][0] - p[i - 1][0], p[i][1] - p[i - 1][1]);
        // The len > 0 test skips repeated points, which would otherwise divide by zero.
        if (distance <= len && len > 0) {
            const double t = distance / len;
            return {p[i - 1][0] + (p[i][0] - p[i - 1][0]) * t, p[i - 1][1] + (p[i][1] - p[i - 1][1]) * t};
        }
        distance -= len;
    }
    // A distance beyond the end, including one that overshoots by rounding, gives the last point.
    // The path must have at least one point.
    return p.back();
}

// The part of the path between two distances from its start.
Points Between(const Points& p, double from, double to) {
    Points out{Along(p, from)};
    double at = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        at += std::hypot(p[i][0] - p[i - 1][0], p[i][1] - p[i - 1][1]);
        // Strict comparisons keep a corner that coincides with an end from being added twice. The
        // corners in between are kept so that a cut piece still follows the bends. Expects from to
        // be no larger than to.
        if (at > from && at < to) out.push_back(p[i]);
    }
    out.push_back(Along(p, to));
    return out;
}

// The distance to a path is the smallest distance to one of its segments, so joints do not darken
// where segments overlap. A path with a single point has no segments and paints nothing.
Shape Stroke(Points p, double halfWidth) {
    return [p = std::move(p), halfWidth](double x, double y) {
        double d = 1e9;
        for (size_t i = 1; i < p.size(); ++i)
            d = std::min(d, Segment(x, y, p[i - 1][0], p[i - 1][1], p[i][0], p[i][1], halfWidth));
        return d;
    };
}

// An arrow head with its tip at `tip`, pointing away from `from`.
Shape Head(Point tip, Point from, double length, double halfWidth) {
    // Only the direction of `from` matters, not how far away it is, but it must differ from the
    // tip or the division below has a zero length.
    const double dx = tip[0] - from[0], dy = tip[1] - from[1], len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len;
    const double bx = tip[0] - ux * length, by = tip[1] - uy * length;
    return [=](double x, double y) {
        // The base corners lie halfWidth to either side of the point `length` behind the tip.
        // AnyTriangle takes either winding, so their order does not matter.
        return AnyTriangle(x, y, tip[0], tip[1], bx - uy * halfWidth, by + ux * halfWidth,
                           bx + uy * halfWidth, by - ux * halfWidth);
    };
}

constexpr double ARROW_HALF_WIDTH = 4.5;
constexpr double HEAD_LENGTH = 17;
constexpr double HEAD_HALF_WIDTH = 11;

// A path with a head at its end, and at its start too when `both`.
Shape PathArrow(const Points& p, bool both, double halfWidth = ARROW_HALF_WIDTH, double head = HEAD_LENGTH,
                double headHalf = HEAD_HALF_WIDTH) {
    const double len = Length(p);
    std::vector<Shape> parts;
    // The stroke stops short of the tip so that its blunt end stays inside the head. With the
    // default sizes it ends 10.2 pixels before the tip, where the head is still 6.6 to each side,
    // wider than the stroke's 4.5.
    parts.push_back(Stroke(Between(p, both ? head * 0.6 : 0, len - head * 0.6), halfWidth));
    // The head is aimed along the last `head` pixels of the path, so on an arc it follows the
    // curve. The path has to be longer than its heads for this to work.
    parts.push_back(Head(p.back(), Along(p, len - head), head, headHalf));
    if (both) parts.push_back(Head(p.front(), Along(p, head), head, headHalf));
    return Union(std::move(parts));
}

Points Line(double ax, double ay, double bx, double by) {
    return {{ax, ay}, {bx, by}};
}

// Points along an ellipse from angle a0 to a1 (radians, y down).
Points ArcPoints(double cx, double cy, double rx, double ry, double a0, double a1, int n = 64) {
    // Holds n + 1 points, both ends included. With y down, -90 degrees is the top, so going from
    // -150 to -30 passes over the top from left to right.
    Points p;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

Shape Dashed(const Points& p, double halfWidth, double dash, double gap) {
    std::vector<Shape> parts;
    const double len = Length(p);
    // Each dash is cut from the path by length, so dashes bend with a curve, and the last one is
    // shortened at the end. A 390 pixel line with dash 14 and gap 10 gets 17 dashes, the last
    // starting at 384 and 6 long. The sum dash + gap must be positive or the loop never ends.
    for (double at = 0; at < len; at += dash + gap)
        parts.push_back(Stroke(Between(p, at, std::min(len, at + dash)), halfWidth));
    return Union(std::move(parts));
}

double Deg(double degrees) {
    return degrees * PI / 180;
}

// ---- the drone ----

// Seen from behind: props side by side, the battery on top and the red tail light. About 384 x 86 units.
void DroneRear(Canvas& c, Place at, double alpha = 1) {
    // Parts run from back to front. The alpha applies to each part by itself, so in a faded drone
    // the overlapping parts show through one another.
    for (double side : {-1.0, 1.0})
        Part(c, at([=](double x, double y) { return Segment(x, y, 26 * side, -14, 40 * side, -58, 2.5); }),
             LINE, alpha);
    Part(c, at([](double x, double y) { return Segment(x, y, -120, -8, 120, -8, 7); }), BODY, alpha);
    for (double side : {-1.0, 1.0}) {
        Part(c, at([=](double x, double y) { return RoundedBox(x, y, 120 * side, -20, 13, 15, 4); }), BODY,
             alpha);
        Part(c, at([=](double x, double y) { return EllipseD(x, y, 120 * side, -38, 72, 8); }), PROP, alpha);
    }
    Part(c, at([](double x, double y) { return RoundedBox(x, y, 0, 0, 48, 22, 8); }), BODY, alpha);
    Part(c, at([](double x, double y) { return RoundedBox(x, y, 0, -32, 36, 12, 4); }), LIGHT, alpha);
    c.Over(at([](double x, double y) { return RoundedBox(x, y, 0, -32, 6, 12, 1); }), Faded(DARK, alpha));
    c.Over(at([](double x, double y) { return CircleD(x, y, 0, 6, 6); }), Faded(TAIL, alpha));
}

// Seen from above with its front up: four props on an X frame and the camera's lens at the nose. About 284
// units square.
void DroneTop(Canvas& c, Place at, double alpha = 1, Rgba blades = LINE) {
    // Motor centres in drone units. ArmDrone and MenuPictures repeat these positions for their
    // arcs, so a change here has to be made there too.
    const double corners[4][2] = {{-80, -80}, {80, -80}, {-80, 80}, {80, 80}};
    for (const auto& m : corners) {
        const double mx = m[0], my = m[1];
        Part(c, at([=](double x, double y) { return CircleD(x, y, mx, my, 60); }), PROP, alpha);
        // Two blades, turned differently on each motor.
        const double a = std::atan2(my, mx) + 0.9;
        c.Over(at([=](double x, double y) {
                   return Segment(x, y, mx - 52 * std::cos(a), my - 52 * std::sin(a), mx + 52 * std::cos(a),
                                  my + 52 * std::sin(a), 3.5);
               }),
               Faded(blades, 0.55 * alpha));
    }
    // Separate loops keep the layers apart: the arms cover the propellers, the motor hubs cover
    // the arm ends, and the body drawn afterwards covers the point where the arms meet.
    for (const auto& m : corners) {
        const double mx = m[0], my = m[1];
        Part(c, at([=](double x, double y) { return Segment(x, y, 0, 0, mx, my, 9); }), BODY, alpha);
    }
    for (const auto& m : corners) {
        const double mx = m[0], my = m[1];
        Part(c, at([=](double x, double y) { return CircleD(x, y, mx, my, 16); }), DARK, alpha);
    }
    Part(c, at([](double x, double y) { return RoundedBox(x, y, 0, 0, 30, 54, 10); }), BODY, alpha);
    Part(c, at([](double x, double y) { return RoundedBox(x, y, 0, 8, 20, 32, 4); }), LIGHT, alpha);
    Part(c, at([](double x, double y) { return RoundedBox(x, y, 0, -52, 15, 10, 3); }), DARK, alpha);
    c.Over(at([](double x, double y) { return CircleD(x, y, 0, -60, 5); }), Faded(ACCENT, alpha));
    c.Over(at([](double x, double y) { return CircleD(x, y, 0, 50, 4); }), Faded(TAIL, alpha));
}

// Seen from its left side with its front to the right. About 318 x 62 units.
void DroneSide(Canvas& c, Place at, double alpha = 1) {
    Part(c, at([](double x, double y) { return Segment(x, y, -50, -8, -80, -46, 2.5); }), LINE, alpha);
    for (double side : {-1.0, 1.0})
        Part(c, at([=](double x, double y) { return RoundedBox(x, y, 95 * side, -20, 11, 12, 3); }), BODY,
             alpha);
    Part(c, at([](double x, double y) { return Segment(x, y, -95, -6, 95, -6, 6); }), BODY, alpha);
    Part(c, at([](double x, double y) { return RoundedBox(x, y, -4, 4, 58, 17, 6); }), BODY, alpha);
    Part(c, at([](double x, double y) { return RoundedBox(x, y, -10, -24, 40, 10, 3); }), LIGHT, alpha);
    Part(c, at([](double x, double y) { return RoundedBox(x, y, 62, 0, 14, 14, 4); }), DARK, alpha);
    c.Over(at([](double x, double y) { return CircleD(x, y, 75, 0, 6); }), Faded(ACCENT, alpha));
    c.Over(at([](double x, double y) { return CircleD(x, y, -62, 4, 4); }), Faded(TAIL, alpha));
    // Drawn last here, so the translucent discs lie over the motors.
    for (double side : {-1.0, 1.0})
        Part(c, at([=](double x, double y) { return EllipseD(x, y, 95 * side, -36, 64, 7); }), PROP, alpha);
}

// A racing gate seen from in front: a square frame on two feet.
void Gate(Canvas& c, double cx, double cy, double half, double alpha = 1) {
    // Half the thickness of the frame, which is centred on the square's edge. A half size of 80
    // gives 7.2 and 34 gives 3.06; below about 28 the minimum of 2.5 takes over, so small gates
    // stay visible.
    const double w = std::max(2.5, half * 0.09);
    Part(
        c,
        [=](double x, double y) { return std::fabs(RoundedBox(x, y, cx, cy, half, half, half * 0.12)) - w; },
        GATE, alpha, Faded(GATE, 0.0));
}

// ---- the controllers ----

enum class Move { NONE, VERTICAL, HORIZONTAL, BOTH };
// ARM lights the left switch or shoulder button and MODE the right one on Radio and Gamepad; on
// Mobile both are round buttons at the upper left.
enum class Toggle { NONE, ARM, MODE };

// What one lesson asks the pilot to use. The defaults highlight nothing.
struct Controls {
    Move left = Move::NONE, right = Move::NONE;
    Toggle toggle = Toggle::NONE;
};

// A stick: a round plate (or ring) with its knob; the one to move in the accent colour with arrows along its
// travel.
void Stick(Canvas& c, double cx, double cy, double plate, double knob, double reach, Move move, bool ring) {
    const bool active = move != Move::NONE;
    if (ring) {
        c.Over([=](double x, double y) { return CircleD(x, y, cx, cy, plate); }, Faded(LINE, 0.10));
        c.Over([=](double x, double y) { return std::fabs(CircleD(x, y, cx, cy, plate)) - 2.5; },
               active ? ACCENT : Faded(LINE, 0.55));
    } else {
        Part(
            c, [=](double x, double y) { return CircleD(x, y, cx, cy, plate); }, DARK, 1,
            active ? ACCENT : LINE);
    }
    // The arrows go between plate and knob, so the knob hides their middle. On the radio a reach
    // of 44 stays inside the plate of 60, while on the gamepad 46 extends past its plate of 36.
    std::vector<Shape> arrows;
    if (move == Move::VERTICAL || move == Move::BOTH)
        arrows.push_back(PathArrow(Line(cx, cy - reach, cx, cy + reach), true));
    if (move == Move::HORIZONTAL || move == Move::BOTH)
        arrows.push_back(PathArrow(Line(cx - reach, cy, cx + reach, cy), true));
    if (!arrows.empty()) c.Over(Union(arrows), ACCENT);
    Part(
        c, [=](double x, double y) { return CircleD(x, y, cx, cy, knob); }, active ? ACCENT : LIGHT, 1,
        active ? Rgba{1, 0.85, 0.6, 1} : LINE);
}

// A flip switch on the transmitter's shoulder, lever up; the one to flip in the accent colour with an arrow
// over its swing.
void Switch(Canvas& c, double px, double py, bool active) {
    const Rgba lever = active ? ACCENT : LINE;
    // The lever comes before the base, so its lower end is hidden and it seems to rise out of the
    // base.
    c.Over([=](double x, double y) { return Segment(x, y, px, py, px - 8, py - 34, 4.5); }, lever);
    c.Over([=](double x, double y) { return CircleD(x, y, px - 8, py - 34, 7); }, lever);
    Part(
        c, [=](double x, double y) { return RoundedBox(x, y, px, py, 17, 10, 3); }, DARK, 1,
        active ? ACCENT : LINE);
    if (active) c.Over(PathArrow(ArcPoints(px, py, 50, 50, Deg(-150), Deg(-30)), true, 3.5, 14, 9), ACCENT);
}

void Radio(Canvas& c, Controls k) {
    // Drawn before the body, whose top edge at y 64 hides the lower end of this rod.
    Part(
        c, [](double x, double y) { return Segment(x, y, 256, 70, 256, 16, 5); }, LIGHT);
    Switch(c, 112, 72, k.toggle == Toggle::ARM);
    Switch(c, 400, 72, k.toggle == Toggle::MODE);
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 256, 152, 198, 88, 46); }, BODY);
    // The body has just covered most of both switch bases, which span y 62 to 82, so they are
    // drawn again on top. Their numbers must match the Switch calls above; the levers stay behind
    // the body.
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 112, 72, 17, 10, 3); }, DARK, 1,
        k.toggle == Toggle::ARM ? ACCENT : LINE);
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 400, 72, 17, 10, 3); }, DARK, 1,
        k.toggle == Toggle::MODE ? ACCENT : LINE);
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 256, 112, 34, 20, 4); }, SCREEN);
    Stick(c, 162, 162, 60, 13, 44, k.left, false);
    Stick(c, 350, 162, 60, 13, 44, k.right, false);
}

// A minimum with a rounded join. Where a and b differ by k or more it equals the plain minimum;
// where they are equal it lies k / 4 lower, 7.5 pixels for k = 30, which fills the corner between
// two shapes. k must be positive.
double SmoothMin(double a, double b, double k) {
    const double h = std::max(k - std::fabs(a - b), 0.0) / k;
    return std::min(a, b) - h * h * k * 0.25;
}

void Gamepad(Canvas& c, Controls k) {
    // The shoulder buttons come before the body, so its top edge at y 56 covers their lower part.
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 156, 54, 52, 14, 9); },
        k.toggle == Toggle::ARM ? ACCENT : BODY);
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 356, 54, 52, 14, 9); },
        k.toggle == Toggle::MODE ? ACCENT : BODY);
    Part(
        c,
        [](double x, double y) {
            const double middle = RoundedBox(x, y, 256, 114, 174, 58, 50);
            // The two grips are blended in one after the other, giving a single outline around the
            // whole pad with no line where the parts meet.
            return SmoothMin(SmoothMin(middle, CircleD(x, y, 148, 170, 60), 30), CircleD(x, y, 364, 170, 60),
                             30);
        },
        BODY);
    c.Over(
        [](double x, double y) {
            return std::min(RoundedBox(x, y, 142, 90, 20, 7, 2), RoundedBox(x, y, 142, 90, 7, 20, 2));
        },
        DARK);
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // plain braces after it convert to that type.
    for (auto [bx, by] : {std::pair{370.0, 72.0}, {370.0, 108.0}, {352.0, 90.0}, {388.0, 90.0}})
        Part(
            c, [bx, by](double x, double y) { return CircleD(x, y, bx, by, 8); }, DARK);
    for (double bx : {236.0, 276.0})
        c.Over([bx](double x, double y) { return RoundedBox(x, y, bx, 86, 9, 5, 2); }, DARK);
    Stick(c, 198, 148, 36, 15, 46, k.left, false);
    Stick(c, 314, 148, 36, 15, 46, k.right, false);
    // Press the lit shoulder button.
    if (k.toggle != Toggle::NONE) {
        // The same centre as the lit shoulder button above. The arrow's tip at y 34 stops 6 pixels
        // over the button's top edge at 40.
        const double bx = k.toggle == Toggle::ARM ? 156 : 356;
        c.Over(PathArrow(Line(bx, 4, bx, 34), false, 4, 14, 10), ACCENT);
    }
}

// A round on-screen button with its sign; lit when it is the one to touch.
void ScreenButton(Canvas& c, double cx, double cy, bool active, const Shape& sign) {
    const Rgba look = active ? ACCENT : Faded(LINE, 0.6);
    if (active) {
        c.Over([=](double x, double y) { return CircleD(x, y, cx, cy, 17); }, Faded(ACCENT, 0.25));
        c.Over([=](double x, double y) { return std::fabs(CircleD(x, y, cx, cy, 25)) - 1.5; },
               Faded(ACCENT, 0.6));
    }
    c.Over([=](double x, double y) { return std::fabs(CircleD(x, y, cx, cy, 17)) - 1.8; }, look);
    // The sign is given in picture coordinates, not relative to cx and cy, so moving a button in
    // Mobile also means changing the numbers in its sign.
    c.Over(sign, look);
}

void Mobile(Canvas& c, Controls k) {
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 256, 128, 242, 120, 28); }, BODY);
    c.Over([](double x, double y) { return RoundedBox(x, y, 260, 128, 212, 104, 10); }, SCREEN);
    c.Over([](double x, double y) { return CircleD(x, y, 30, 128, 4); }, Faded(LINE, 0.5));
    ScreenButton(c, 96, 62, k.toggle == Toggle::ARM, [](double x, double y) {
        // A ring open at the top with a bar in the gap. Inside the gap the ring's distance is
        // replaced by 1e9, far outside, so only the bar is drawn there; it is 1.8 to each side in
        // a gap of 4.
        const double ring = std::fabs(CircleD(x, y, 96, 63, 8)) - 1.8;
        const bool gap = y < 60 && std::fabs(x - 96) < 4;
        return std::min(gap ? 1e9 : ring, Segment(x, y, 96, 52, 96, 61, 1.8));
    });
    ScreenButton(c, 144, 62, k.toggle == Toggle::MODE, [](double x, double y) {
        return std::min({Segment(x, y, 136, 56, 152, 56, 1.6), Segment(x, y, 136, 62, 152, 62, 1.6),
                         Segment(x, y, 136, 68, 152, 68, 1.6)});
    });
    // Drawn for completeness of the screen and never lit, since Toggle has no value for it.
    ScreenButton(c, 420, 62, false, [](double x, double y) {
        return std::min(RoundedBox(x, y, 416, 62, 2, 7, 1), RoundedBox(x, y, 424, 62, 2, 7, 1));
    });
    Stick(c, 144, 164, 50, 20, 40, k.left, true);
    Stick(c, 376, 164, 50, 20, 40, k.right, true);
}

void Keyboard(Canvas& c) {
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 256, 128, 240, 100, 16); }, BODY);
    // The flying keys: W, A and D, I, J, K and L, P to arm and F for the flight mode.
    const std::vector<std::vector<int>> lit{{1, 7, 9}, {0, 2, 3, 6, 7, 8}, {}};
    // The x of the first key's centre in each row, shifted to stagger the rows. Keys are 44 apart
    // and 34 wide, leaving gaps of 10.
    const double starts[3] = {58, 70, 92};
    const int counts[3] = {10, 9, 7};
    for (int row = 0; row < 3; ++row)
        for (int key = 0; key < counts[row]; ++key) {
            const double kx = starts[row] + 44 * key, ky = 66 + 40 * row;
            // `lit` holds key positions within a row, not letters. On a QWERTY layout, row 1
            // position 2 is D, centred at x 70 + 88 = 158 and y 106.
            const bool on = std::find(lit[row].begin(), lit[row].end(), key) != lit[row].end();
            Part(
                c, [=](double x, double y) { return RoundedBox(x, y, kx, ky, 17, 15, 4); },
                on ? ACCENT : DARK, 1, on ? Rgba{1, 0.85, 0.6, 1} : Faded(LINE, 0.6));
        }
    Part(
        c, [](double x, double y) { return RoundedBox(x, y, 256, 186, 120, 15, 4); }, DARK, 1,
        Faded(LINE, 0.6));
}

// ---- what each lesson's drone does ----

void BasicsDrone(Canvas& c) {
    DroneTop(c, {256, 128, 0.82});
}

void ArmDrone(Canvas& c) {
    // Disarmed the props stand still; the arm switch flipped, the motors spin.
    constexpr double SCALE = 0.58;
    DroneTop(c, {118, 132, SCALE}, 0.45);
    Switch(c, 256, 126, true);
    c.Over(PathArrow(Line(214, 186, 298, 186), false, 5, 20, 13), ACCENT);
    DroneTop(c, {394, 132, SCALE}, 1, ACCENT);
    for (double mx : {-80.0, 80.0})
        for (double my : {-80.0, 80.0}) {
            // ArcPoints works in pixels, so the motor's place is worked out by hand: 394 + 80 *
            // 0.58 = 440.4 across and 178.4 down for the lower right one. This holds only while
            // the drone is drawn without a turn.
            const double cx = 394 + mx * SCALE, cy = 132 + my * SCALE;
            const double turn = std::atan2(my, mx);
            // Radius 42 lies just outside the propeller, whose 60 units come to 34.8 pixels here.
            // Each arc is centred on the direction away from the body.
            c.Over(Stroke(ArcPoints(cx, cy, 42, 42, turn - Deg(50), turn + Deg(50)), 2.5), ACCENT);
        }
}

void ThrottleDrone(Canvas& c) {
    DroneRear(c, {226, 142, 0.95});
    // The height band the lesson asks for.
    for (double y : {34.0, 226.0}) c.Over(Dashed(Line(30, y, 420, y), 1.6, 14, 10), Faded(LINE, 0.45));
    c.Over(PathArrow(Line(466, 44, 466, 216), true, 5.5, 22, 14), ACCENT);
}

void YawDrone(Canvas& c) {
    DroneTop(c, {256, 148, 0.62});
    c.Over(PathArrow(ArcPoints(256, 148, 132, 132, Deg(-150), Deg(-30)), true, 5, 20, 13), ACCENT);
}

void YawThrottleDrone(Canvas& c) {
    // The turn about the upright axis, seen from behind as a flat ring round the drone: its far half behind
    // it.
    c.Over(Dashed(ArcPoints(220, 128, 180, 44, Deg(200), Deg(340)), 2.5, 12, 9), Faded(ACCENT, 0.55));
    // Sits between the two halves of the ring: the dashed upper half is already down and the solid
    // lower half follows, so the ring seems to pass around the drone.
    DroneRear(c, {220, 118, 0.8});
    c.Over(PathArrow(ArcPoints(220, 128, 180, 44, Deg(20), Deg(160)), true, 5, 20, 13), ACCENT);
    c.Over(PathArrow(Line(470, 40, 470, 216), true, 5.5, 22, 14), ACCENT);
}

void PitchDrone(Canvas& c) {
    DroneSide(c, {256, 164, 0.8});
    c.Over(PathArrow(ArcPoints(256, 164, 160, 130, Deg(-160), Deg(-20)), true, 5, 20, 13), ACCENT);
}

void PitchThrottleDrone(Canvas& c) {
    // The drone faces right, so a positive, clockwise turn lowers its nose, here by about 20
    // pixels at the lens.
    DroneSide(c, {196, 132, 0.86, Deg(18)});
    for (double y : {100.0, 132.0, 164.0}) c.Over(Dashed(Line(18, y, 40, y), 2, 8, 6), Faded(LINE, 0.4));
    c.Over(PathArrow(Line(350, 132, 490, 132), false, 6, 24, 15), ACCENT);
}

void RollDrone(Canvas& c) {
    DroneRear(c, {256, 168, 0.9});
    c.Over(PathArrow(ArcPoints(256, 168, 136, 136, Deg(-145), Deg(-35)), true, 5, 20, 13), ACCENT);
}

void RollThrottleDrone(Canvas& c) {
    // A negative turn is counter-clockwise, so the left side dips.
    DroneRear(c, {256, 118, 0.78, Deg(-14)});
    for (double x : {26.0, 486.0}) c.Over(Dashed(Line(x, 20, x, 236), 1.6, 12, 9), Faded(LINE, 0.45));
    c.Over(PathArrow(Line(60, 214, 452, 214), true, 5.5, 22, 14), ACCENT);
}

void FlightModesDrone(Canvas& c) {
    c.Over(Dashed(Line(16, 150, 496, 150), 1.6, 16, 10), Faded(LINE, 0.45));
    // The tilted drone is faded and drawn first, so the level one on the dashed line stands out as
    // the result. The arrow below runs down the right side, the way the raised side comes back.
    DroneRear(c, {236, 132, 0.8, Deg(-28)}, 0.35);
    DroneRear(c, {236, 150, 0.8});
    // Let go of the stick and it levels itself.
    c.Over(PathArrow(ArcPoints(236, 150, 200, 200, Deg(-38), Deg(-8)), false, 5, 20, 13), ACCENT);
}

void RaceDrone(Canvas& c) {
    // The far gate is smaller, fainter and drawn first; the near gate and the dashed path then
    // cover it, which gives the depth.
    Gate(c, 288, 84, 34, 0.45);
    Gate(c, 256, 98, 80);
    c.Over(Dashed({{256, 196}, {258, 140}, {288, 84}}, 2.2, 12, 9), Faded(ACCENT, 0.8));
    DroneRear(c, {256, 226, 0.5});
}

void NextStepsDrone(Canvas& c) {
    const Points line = ArcPoints(256, 320, 236, 250, Deg(-150), Deg(-30));
    c.Over(Dashed(line, 2.2, 12, 9), Faded(ACCENT, 0.8));
    for (int i = 0; i < 3; ++i) {
        // Places the gates by length along the path, at 0.18, 0.50 and 0.82 of it, so they are
        // evenly spaced even though the ellipse's points are not.
        const Point at = Along(line, Length(line) * (0.18 + 0.32 * i));
        Gate(c, at[0], at[1], 34);
    }
    const Point start = Along(line, Length(line) * 0.02);
    DroneTop(c, {start[0], start[1], 0.22, Deg(62)});
    // A stopwatch: the best times come next.
    const double sx = 448, sy = 62;
    c.Over([=](double x, double y) { return std::fabs(CircleD(x, y, sx, sy, 26)) - 3; }, LINE);
    c.Over([=](double x, double y) { return RoundedBox(x, y, sx, sy - 34, 7, 5, 2); }, LINE);
    c.Over([=](double x, double y) { return Segment(x, y, sx, sy, sx + 10, sy - 12, 2.5); }, ACCENT);
    c.Over([=](double x, double y) { return Segment(x, y, sx, sy, sx, sy - 18, 2.5); }, Faded(LINE, 0.8));
}

}  // namespace

std::vector<Sprite> LessonPictures() {
    using M = Move;
    struct Lesson {
        const char* name;
        Controls controls;
        void (*drone)(Canvas&);
    };
    // Left stick: vertical is throttle, horizontal is yaw. Right stick: vertical is pitch,
    // horizontal is roll. So yaw_throttle needs BOTH on one stick, while roll_throttle uses one
    // direction on each.
    const Lesson lessons[] = {
        {"basics", {M::BOTH, M::BOTH, Toggle::NONE}, BasicsDrone},
        {"arm", {M::NONE, M::NONE, Toggle::ARM}, ArmDrone},
        {"throttle", {M::VERTICAL, M::NONE, Toggle::NONE}, ThrottleDrone},
        {"yaw", {M::HORIZONTAL, M::NONE, Toggle::NONE}, YawDrone},
        {"yaw_throttle", {M::BOTH, M::NONE, Toggle::NONE}, YawThrottleDrone},
        {"pitch", {M::NONE, M::VERTICAL, Toggle::NONE}, PitchDrone},
        {"pitch_throttle", {M::VERTICAL, M::VERTICAL, Toggle::NONE}, PitchThrottleDrone},
        {"roll", {M::NONE, M::HORIZONTAL, Toggle::NONE}, RollDrone},
        {"roll_throttle", {M::VERTICAL, M::HORIZONTAL, Toggle::NONE}, RollThrottleDrone},
        {"flight_modes", {M::NONE, M::NONE, Toggle::MODE}, FlightModesDrone},
        {"race", {M::BOTH, M::BOTH, Toggle::NONE}, RaceDrone},
        {"next_steps", {M::NONE, M::NONE, Toggle::NONE}, NextStepsDrone},
    };
    std::vector<Sprite> out;
    for (const Lesson& l : lessons) {
        const std::string suffix = std::string("_") + l.name;
        // A copy that the lambdas below capture by value, because the sprites are returned while
        // the lesson table is local to this function.
        const Controls k = l.controls;
        out.push_back({"lesson_radio" + suffix, [k](Canvas& c) { Radio(c, k); }, PICTURE_W, PICTURE_H});
        out.push_back({"lesson_gamepad" + suffix, [k](Canvas& c) { Gamepad(c, k); }, PICTURE_W, PICTURE_H});
        out.push_back({"lesson_mobile" + suffix, [k](Canvas& c) { Mobile(c, k); }, PICTURE_W, PICTURE_H});
        // A lesson with a null drone function would get only its controller pictures. Each of the
        // twelve has one, so the list comes to 12 * 4 + 1 = 49 sprites with the keyboard.
        if (l.drone) out.push_back({"lesson_drone" + suffix, l.drone, PICTURE_W, PICTURE_H});
    }
    // Added once, outside the loop, because Keyboard takes no Controls and looks the same for
    // every lesson.
    out.push_back({"lesson_keyboard", Keyboard, PICTURE_W, PICTURE_H});
    return out;
}

std::vector<Sprite> MenuPictures() {
    std::vector<Sprite> out;
    // The logo's drone, turned a little as if banking into a turn.
    out.push_back({"logo_drone",
                   [](Canvas& c) {
                       // At scale 1.5 and this turn the propellers reach about 243 pixels from the
                       // centre, so they just fit the 256 on each side.
                       const Place at{256, 256, 1.5, Deg(-18)};
                       DroneTop(c, at, 1, GATE);
                       // The props' sweep.
                       const double corners[4][2] = {{-80, -80}, {80, -80}, {-80, 80}, {80, 80}};
                       for (const auto& m : corners) {
                           const double mx = m[0], my = m[1];
                           c.Over(at([=](double x, double y) {
                                      // Passed through `at`, so the arcs turn and scale with the
                                      // drone. Each ends at +0.9, the angle DroneTop gives its
                                      // blades, so the sweep trails a blade tip; the two numbers
                                      // belong together.
                                      return ArcD(x, y, mx, my, 50, std::atan2(my, mx) - 0.6,
                                                  std::atan2(my, mx) + 0.9, 2.2);
                                  }),
                                  Faded(GATE, 0.8));
                       }
                   },
                   512, 512});
    // A soft round dot that fades to nothing at its edge.
    out.push_back({"particle_soft",
                   [](Canvas& c) {
                       c.Paint([](double x, double y) {
                           // Normalised so that 1 is 30 pixels from the centre, which leaves a
                           // clear margin of 2 in the 64 pixel square.
                           const double r = std::hypot(x - 32, y - 32) / 30;
                           // The exponential alone would still be about 0.011 at the rim and leave
                           // a faint edge; the factor 1 - r * r brings it to exactly zero. Halfway
                           // out, r = 0.5 gives about 0.325 * 0.75 = 0.24.
                           return r >= 1 ? 0.0 : std::exp(-4.5 * r * r) * (1 - r * r);
                       });
                   },
                   64, 64});
    return out;
}

}  // namespace assetgen
