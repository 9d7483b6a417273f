#pragma once
// Draws quadratic Bezier curves through anchors placed in a scene: below each child of this object, an
// anchor named "p0" starts a curve, "pm0" pulls it and "p1" ends it. Every frame each curve is sampled at
// `pointsInAPath` points, in the middle of equal steps, and the whole set goes to the line renderer, so the
// curves follow anchors that move.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class LineRenderer;
class Transform;

class WaypointRenderer : public Component {
public:
    static constexpr const char* START_ANCHOR = "p0";
    static constexpr const char* MIDDLE_ANCHOR = "pm0";
    static constexpr const char* END_ANCHOR = "p1";

    void Start() override;
    void Update() override;

    LineRenderer* Line() const { return _lineRenderer.Get(); }

    // The point at t on the curve from p0 pulled by pm0 to p1.
    static Vector3 QuadraticBezier(Vector3 p0, Vector3 pm0, Vector3 p1, float t);

    // The number of curve starts found; the points sampled on each curve (the scene may change it before
    // the first frame).
    int amountOfFullPaths = 0;
    int pointsInAPath = 5;

private:
    Ref<LineRenderer> _lineRenderer;
    std::vector<Ref<Transform>> _startAnchors;
    std::vector<Ref<Transform>> _middleAnchors;
    std::vector<Ref<Transform>> _endAnchors;
    std::vector<Vector3> _points;
};

}  // namespace nimbrel
