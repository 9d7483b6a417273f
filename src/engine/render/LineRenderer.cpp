/*
 * Turns lists of points into flat strips that face the viewing camera. Both renderers gather
 * world-space points in Collect, pass them to BuildRibbon, which rewrites their mesh for that
 * view, and then add the mesh once per material with an identity matrix. A line's points come from
 * its caller; a trail records its own in LateUpdate, in a ring buffer that drops points by age or
 * when full. WorldBounds works from the points and not from the mesh, so it does not depend on an
 * earlier Collect.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

std::shared_ptr<Material> DefaultLineMaterial() {
    // Lines and trails all start with this one instance, so a change made to it shows on each of
    // them that still uses it.
    static std::shared_ptr<Material> material = Material::Create(Shader::LINE);
    return material;
}

// Fills the mesh with a camera-facing strip through the points; u runs 0..1 along the length.
template <class WidthAt, class ColorAt>
void BuildRibbon(Mesh& mesh, const Vector3* points, int count, bool loop, const DrawList& view,
                 WidthAt widthAt, ColorAt colorAt) {
    auto& vertices = mesh.EditVertices();
    auto& uv = mesh.EditUVs();
    auto& colors = mesh.EditColors();
    auto& indices = mesh.EditIndices();
    vertices.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    // One point has no direction to build a strip along. The emptied lists are still marked as
    // changed, so that the previous ribbon does not stay in the mesh.
    if (count < 2) {
        mesh.MarkChanged();
        return;
    }
    // A loop visits its first point again at the end: 4 points give 5 cross-sections, so the
    // closing segment has its own end with t = 1 instead of running back to t = 0.
    const int total = loop ? count + 1 : count;
    auto point = [&](int i) { return points[i % count]; };
    float length = 0;
    for (int i = 1; i < total; ++i) length += Vector3::Distance(point(i - 1), point(i));
    const bool orthographic = view.ViewCamera && view.ViewCamera->Orthographic();
    float travelled = 0;
    for (int i = 0; i < total; ++i) {
        Vector3 p = point(i);
        if (i > 0) travelled += Vector3::Distance(point(i - 1), p);
        // The tangent spans both neighbours, which splits the angle at a corner. On a loop the
        // first and last cross-sections both use point(count - 1) and point(1), so they get the
        // same tangent and the seam lines up; an open end uses its single segment.
        Vector3 previous = i > 0 ? point(i - 1) : (loop ? point(count - 1) : p);
        Vector3 next = i + 1 < total ? point(i + 1) : (loop ? point(1) : p);
        Vector3 tangent = (next - previous).Normalized();
        // Under an orthographic camera the view rays are parallel, so one direction serves all
        // points; otherwise it differs from point to point.
        Vector3 toCamera = orthographic ? -view.ViewForward : (view.ViewPosition - p).Normalized();
        Vector3 side = Vector3::Cross(tangent, toCamera).Normalized();
        // When all points coincide the length is 0, and t stays 0 instead of dividing by it.
        float t = length > 0 ? travelled / length : 0.0f;
        Vector3 offset = side * (widthAt(t) * 0.5f);
        Color c = colorAt(t);
        vertices.push_back(p - offset);
        vertices.push_back(p + offset);
        uv.push_back({t, 0});
        uv.push_back({t, 1});
        colors.push_back(c);
        colors.push_back(c);
        if (i > 0) {
            // Cross-section i owns vertices 2i and 2i + 1. For i = 1, a is 0 and the segment's
            // triangles are 0, 1, 3 and 0, 3, 2.
            uint32_t a = static_cast<uint32_t>(2 * (i - 1));
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    mesh.MarkChanged();
}

// The box grows by half the width on all axes, because the strip turns with the camera and may
// extend to any side of its points.
Bounds PointBounds(const Vector3* points, int count, float width) {
    if (count == 0) return {};
    Bounds b{points[0], {}};
    for (int i = 1; i < count; ++i) b.Encapsulate(points[i]);
    b.extents += Vector3::One() * (width * 0.5f);
    return b;
}

}  // namespace

LineRenderer::LineRenderer() : _mesh(std::make_shared<Mesh>()) {
    _mesh->MarkDynamic();
    _castShadows = ShadowCastingMode::OFF;
    SetSharedMaterial(DefaultLineMaterial());
}

void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    // An index out of range is ignored; the list grows only through SetPositionCount or
    // SetPositions.
    if (index >= 0 && index < PositionCount()) _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _positions[static_cast<size_t>(index)] : Vector3();
}

void LineRenderer::SetPositions(const Vector3* positions, int count) {
    count = std::max(count, 0);
    _positions.assign(positions, positions + count);
}

Bounds LineRenderer::WorldBounds() const {
    if (_useWorldSpace)
        return PointBounds(_positions.data(), PositionCount(), std::max(_startWidth, _endWidth));
    Bounds local = PointBounds(_positions.data(), PositionCount(), std::max(_startWidth, _endWidth));
    return local.Transformed(GetTransform()->LocalToWorldMatrix());
}

void LineRenderer::Collect(DrawList& list) {
    const Vector3* points = _positions.data();
    // The ribbon is built against the camera's world position, so local points are converted
    // first. The mesh then holds world coordinates, which is why it is drawn with the identity
    // matrix.
    if (!_useWorldSpace) {
        _world.resize(_positions.size());
        const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
        for (size_t i = 0; i < _positions.size(); ++i) _world[i] = m.MultiplyPoint3x4(_positions[i]);
        points = _world.data();
    }
    BuildRibbon(
        *_mesh, points, PositionCount(), _loop, list,
        [this](float t) { return Mathf::LerpUnclamped(_startWidth, _endWidth, t); },
        [this](float t) { return Color::Lerp(_startColor, _endColor, t); });
    _mesh->RecalculateBounds();
    for (const auto& material : _materials)
        list.Add(_mesh.get(), material.get(), Matrix4x4::Identity(), _castShadows == ShadowCastingMode::ON);
}

// ---------------------------------------------------------------------------------------------------------------

TrailRenderer::TrailRenderer() : _mesh(std::make_shared<Mesh>()) {
    // The ring has its full size from the start, since indices wrap at MAX_POINTS and not at the
    // vector's size. The scratch list has room for one more point, the moving head.
    _points.resize(MAX_POINTS);
    _scratch.reserve(MAX_POINTS + 1);
    _mesh->MarkDynamic();
    _castShadows = ShadowCastingMode::OFF;
    SetSharedMaterial(DefaultLineMaterial());
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A re-enabled trail starts empty, so no strip joins the place where it was disabled to the
    // present one. The ring may start at any slot, so _first can stay as it is.
    _count = 0;
}

// A full ring gives up its oldest point. With _first = 3 and 1024 points, _first becomes 4 and the
// new point goes to slot (4 + 1023) % 1024 = 3, the one just freed.
void TrailRenderer::Push(Vector3 position, double time) {
    if (_count == MAX_POINTS) {
        _first = (_first + 1) % MAX_POINTS;
        --_count;
    }
    _points[static_cast<size_t>((_first + _count) % MAX_POINTS)] = {position, time};
    ++_count;
}

void TrailRenderer::LateUpdate() {
    double now = Time::ElapsedDouble();
    // Points are stored in time order, so the search can stop at the first one young enough. This
    // runs before the _emitting test so that a trail that has stopped emitting still fades away.
    while (_count > 0 && now - At(0).time > _lifetime) {
        _first = (_first + 1) % MAX_POINTS;
        --_count;
    }
    if (!_emitting) return;
    Vector3 position = GetTransform()->Position();
    if (_count == 0 || Vector3::Distance(At(_count - 1).position, position) >= _minVertexDistance)
        Push(position, now);
}

Bounds TrailRenderer::WorldBounds() const {
    if (_count == 0) return {GetTransform()->Position(), {}};
    Bounds b{At(0).position, {}};
    for (int i = 1; i < _count; ++i) b.Encapsulate(At(i).position);
    // Collect may add the object's present position as the head, so the box must reach it too.
    b.Encapsulate(GetTransform()->Position());
    b.extents += Vector3::One() * (std::max(_startWidth, _endWidth) * 0.5f);
    return b;
}

void TrailRenderer::Collect(DrawList& list) {
    // Oldest point first; the head follows the object between recorded points.
    _scratch.clear();
    for (int i = 0; i < _count; ++i) _scratch.push_back(At(i).position);
    Vector3 head = GetTransform()->Position();
    // A head equal to the last recorded point is left out, as it would add a segment of zero
    // length with no direction.
    if (_emitting && (_scratch.empty() || !(_scratch.back() == head))) _scratch.push_back(head);
    const int n = static_cast<int>(_scratch.size());
    // Along the trail t runs from its tail (0) to the object (1); widths and colours start at the object.
    BuildRibbon(
        *_mesh, _scratch.data(), n, false, list,
        [this](float t) { return Mathf::LerpUnclamped(_endWidth, _startWidth, t); },
        [this](float t) { return Color::Lerp(_endColor, _startColor, t); });
    _mesh->RecalculateBounds();
    for (const auto& material : _materials)
        list.Add(_mesh.get(), material.get(), Matrix4x4::Identity(), false);
}

}  // namespace nimbrel
