#pragma once
// A closed cubic Bezier curve through ordered anchor points, with its control points placed automatically so
// the curve runs smoothly through every anchor, and the polyline sampled along it (the vertex path). Built
// once and never changed, so a worker may read it while the main thread builds the next one.
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"

namespace nimbrel {

class BezierPath {
public:
    // Handle length as a share of the distance to the neighbouring anchor; near a circle for evenly spread
    // anchors.
    static constexpr float AUTO_CONTROL_SPACING = 0.37f;
    // Spacing of the vertex path's samples, in metres.
    static constexpr float VERTEX_SPACING = 0.05f;
    // Cap on the samples of one path, whatever the anchors (20 km at the spacing above).
    static constexpr std::size_t MAX_VERTICES = 400000;

    BezierPath() = default;
    // Fewer than two distinct anchors, or any anchor that is not finite, gives an empty path.
    explicit BezierPath(const std::vector<Vector3>& anchors);

    bool IsEmpty() const { return _vertices.empty(); }
    const std::vector<Vector3>& Anchors() const { return _anchors; }
    // Two control points per segment: segment i runs from anchor i to anchor i + 1 (the last one back to 0).
    const std::vector<Vector3>& ControlPoints() const { return _controls; }
    // The sampled polyline; the loop closes from the last vertex back to the first.
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    // Length of the closed vertex path, in metres; 0 for an empty path.
    float Length() const { return _length; }

    // The point `distance` metres along the vertex path, wrapping around the loop for any distance.
    Vector3 GetPointAtDistance(float distance) const;
    // The distance along the path of the path point closest to `point`.
    float GetClosestDistanceAlongPath(Vector3 point) const;

private:
    std::vector<Vector3> _anchors;
    std::vector<Vector3> _controls;
    std::vector<Vector3> _vertices;
    // Distance along the path at each vertex; the loop's length follows the last entry.
    std::vector<float> _distances;
    float _length = 0.0f;
};

}  // namespace nimbrel
