/*
 * Builds a smooth closed curve and answers distance queries on the polyline sampled from it. The
 * constructor works in a fixed order: filter the anchors, place the handles, choose sample counts,
 * sample, then accumulate distances. Both queries read just the vertices, their distances and the
 * length, so results follow the polyline rather than the exact curve. An empty vertex list marks
 * an unusable path, and both queries test for it first.
 */
#include "engine/math/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {
namespace {

Vector3 Cubic(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

BezierPath::BezierPath(const std::vector<Vector3>& anchors) {
    std::vector<Vector3> points;
    for (const Vector3& anchor : anchors) {
        if (!IsFinite(anchor)) return;
        // A repeated anchor adds a segment of length zero and no shape.
        if (points.empty() || (anchor - points.back()).SqrMagnitude() > 1e-12f) points.push_back(anchor);
    }
    while (points.size() > 1 && (points.back() - points.front()).SqrMagnitude() <= 1e-12f) points.pop_back();
    // Past this check neighbouring anchors, last to first included, lie more than 1e-6 apart.
    if (points.size() < 2) return;
    _anchors = points;

    const std::size_t n = points.size();
    _controls.resize(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n first keeps the unsigned index from wrapping: with n = 4, anchor 0 gets anchor
        // 3 as its previous one.
        const Vector3 previous = points[(i + n - 1) % n];
        const Vector3 here = points[i];
        const Vector3 next = points[(i + 1) % n];
        // Unit directions keep a distant neighbour from dominating the tangent. At (1,0,0) between
        // (0,0,0) and (1,1,0) it is (0.71,0.71,0).
        const Vector3 tangent = ((next - here).Normalized() - (previous - here).Normalized()).Normalized();
        // Handle after the anchor belongs to segment i, the one before it to segment i - 1.
        _controls[i * 2] = here + tangent * ((next - here).Magnitude() * AUTO_CONTROL_SPACING);
        // With n = 4 and i = 0 this fills slot 7, the closing segment's second handle. Sampling
        // needs its own loop because a segment's two handles come from different passes.
        _controls[((i + n - 1) % n) * 2 + 1] =
            here - tangent * ((previous - here).Magnitude() * AUTO_CONTROL_SPACING);
    }

    // Samples per segment from the control polygon's length, which never undercuts the curve's.
    std::vector<std::size_t> steps(n);
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = points[i], b = _controls[i * 2], c = _controls[i * 2 + 1], d = points[(i + 1) % n];
        const double estimate =
            static_cast<double>((b - a).Magnitude() + (c - b).Magnitude() + (d - c).Magnitude());
        // An estimate of 1.02 gives ceil(20.4) = 21 samples.
        const double count = std::ceil(estimate / VERTEX_SPACING);
        // Anchors near the float limit make the estimate NaN, which no clamp turns into a count; such a path
        // is refused below by its length.
        steps[i] =
            static_cast<std::size_t>(count >= 1.0 ? std::min(count, static_cast<double>(MAX_VERTICES)) : 1.0);
        total += static_cast<double>(steps[i]);
    }
    if (total > static_cast<double>(MAX_VERTICES)) {
        const double scale = static_cast<double>(MAX_VERTICES) / total;
        for (std::size_t& s : steps)
            s = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(s) * scale));
    }

    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = points[i], b = _controls[i * 2], c = _controls[i * 2 + 1], d = points[(i + 1) % n];
        // Stops before t = 1, since that point is the next segment's first vertex and would appear
        // twice.
        for (std::size_t s = 0; s < steps[i]; ++s)
            _vertices.push_back(Cubic(a, b, c, d, static_cast<float>(s) / static_cast<float>(steps[i])));
    }
    _distances.resize(_vertices.size());
    // Summed in double, as many tiny float additions would drift. The closing edge counts in
    // _length but has no entry in _distances.
    double along = 0;
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        _distances[i] = static_cast<float>(along);
        along += static_cast<double>((_vertices[(i + 1) % _vertices.size()] - _vertices[i]).Magnitude());
    }
    _length = static_cast<float>(along);
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(_length > 0.0f) || !std::isfinite(_length)) {
        _vertices.clear();
        _distances.clear();
        _length = 0.0f;
    }
}

Vector3 BezierPath::GetPointAtDistance(float distance) const {
    if (_vertices.empty()) return Vector3::Zero();
    // fmod keeps the sign: on a loop of 10, -3 becomes 7 after the correction below.
    float d = std::fmod(distance, _length);
    if (d < 0) d += _length;
    if (!std::isfinite(d)) d = 0;
    // The last vertex whose distance is at or below d.
    auto it = std::upper_bound(_distances.begin(), _distances.end(), d);
    // With distances 0, 2, 5 and d = 3, upper_bound stops at index 2, so i = 1.
    const std::size_t i =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - _distances.begin()) - 1));
    const std::size_t j = (i + 1) % _vertices.size();
    const float segmentEnd = j == 0 ? _length : _distances[j];
    const float span = segmentEnd - _distances[i];
    const float t = span > 0 ? (d - _distances[i]) / span : 0.0f;
    return Vector3::LerpUnclamped(_vertices[i], _vertices[j], std::clamp(t, 0.0f, 1.0f));
}

float BezierPath::GetClosestDistanceAlongPath(Vector3 point) const {
    if (_vertices.empty()) return 0.0f;
    float best = 0.0f;
    float bestSqr = INFINITY;
    const std::size_t count = _vertices.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 a = _vertices[i];
        const Vector3 ab = _vertices[(i + 1) % count] - a;
        const float lengthSqr = ab.SqrMagnitude();
        // Clamping keeps the projection on this edge; a zero-length edge uses its start instead of
        // dividing by zero.
        const float t =
            lengthSqr > 0 ? std::clamp(Vector3::Dot(point - a, ab) / lengthSqr, 0.0f, 1.0f) : 0.0f;
        const float sqr = (a + ab * t - point).SqrMagnitude();
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = _distances[i] + std::sqrt(lengthSqr) * t;
        }
    }
    // The closing edge's end is the start point, so a full length folds back to 0.
    return best >= _length ? best - _length : best;
}

}  // namespace nimbrel
