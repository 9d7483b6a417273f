/*
 * Turns a row of points into a flat strip mesh and hands it to a draw list once per material.
 * Collect takes one of two paths: when the shaders of all the materials turn lines themselves, the
 * strip is stored unturned and reused until it goes out of date; otherwise a ribbon is built for
 * the one view being collected. Lines keep their points as given, while trails record the object's
 * position in a ring buffer in LateUpdate and add the live position when collected. Both paths go
 * through WalkPoints and AddPair, so the vertex layout is the same.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

// Made on the first call and shared by the lines and trails that keep it, so a change to this
// material shows on all of them.
std::shared_ptr<Material> DefaultLineMaterial() {
    static std::shared_ptr<Material> material = Material::Create(Shader::LINE);
    return material;
}

// Walks the points of a strip, the first again at the end of a loop: each point, the unit direction of the
// line there, and the fraction t of the length up to it.
template <class Visit>
void WalkPoints(const Vector3* points, int count, bool loop, Visit visit) {
    // A loop visits its first point twice, with t 0 and again with t 1. The corners of a unit
    // square give 5 visits over a length of 4, with t at 0, 0.25, 0.5, 0.75 and 1. The count must
    // not be 0, as point() divides by it; both callers return early below 2.
    const int total = loop ? count + 1 : count;
    auto point = [&](int i) { return points[i % count]; };
    float length = 0;
    for (int i = 1; i < total; ++i) length += Vector3::Distance(point(i - 1), point(i));
    float travelled = 0;
    for (int i = 0; i < total; ++i) {
        Vector3 p = point(i);
        if (i > 0) travelled += Vector3::Distance(point(i - 1), p);
        // The direction spans both neighbours, and at an open end the point itself stands in for
        // the missing one. The first and last visits of a loop both use point(count - 1) and
        // point(1), so the direction matches at the seam.
        Vector3 previous = i > 0 ? point(i - 1) : (loop ? point(count - 1) : p);
        Vector3 next = i + 1 < total ? point(i + 1) : (loop ? point(1) : p);
        visit(p, (next - previous).Normalized(), length > 0 ? travelled / length : 0.0f);
    }
}

// Two vertices per point, left edge (v 0) then right (v 1), joined to the previous pair by two triangles.
void AddPair(Mesh& mesh, Vector3 left, Vector3 right, float t, Color c) {
    auto& vertices = mesh.EditVertices();
    vertices.push_back(left);
    vertices.push_back(right);
    mesh.EditUVs().insert(mesh.EditUVs().end(), {{t, 0}, {t, 1}});
    mesh.EditColors().insert(mesh.EditColors().end(), {c, c});
    // The first pair has nothing to join, so the mesh must be emptied before a strip starts. At
    // the third pair a is 2 and the triangles are 2, 3, 5 and 2, 5, 4.
    if (vertices.size() < 4) return;
    const uint32_t a = static_cast<uint32_t>(vertices.size() - 4);
    mesh.EditIndices().insert(mesh.EditIndices().end(), {a, a + 1, a + 3, a, a + 3, a + 2});
}

// Normals go too: a ribbon writes none and would otherwise keep those of an earlier strip.
void ClearStrip(Mesh& mesh) {
    mesh.EditVertices().clear();
    mesh.EditNormals().clear();
    mesh.EditUVs().clear();
    mesh.EditColors().clear();
    mesh.EditIndices().clear();
}

// Fills the mesh with a strip through the points turned to face the view; u runs 0..1 along the length.
template <class WidthAt, class ColorAt>
void BuildRibbon(Mesh& mesh, const Vector3* points, int count, bool loop, const DrawList& view,
                 WidthAt widthAt, ColorAt colorAt) {
    ClearStrip(mesh);
    // Comes before the early return, so a line cut to fewer than two points has its emptied mesh
    // marked as well.
    mesh.MarkChanged();
    if (count < 2) return;
    const bool orthographic = view.ViewCamera && view.ViewCamera->Orthographic();
    WalkPoints(points, count, loop, [&](Vector3 p, Vector3 tangent, float t) {
        // An orthographic view looks the same way everywhere, a perspective one from a single
        // position. The offset is at right angles to both the line and this direction, which shows
        // the ribbon at its full width.
        Vector3 toCamera = orthographic ? -view.ViewForward : (view.ViewPosition - p).Normalized();
        Vector3 offset = Vector3::Cross(tangent, toCamera).Normalized() * (widthAt(t) * 0.5f);
        AddPair(mesh, p - offset, p + offset, t, colorAt(t));
    });
}

// The same strip unturned, for a line shader to turn: both edges at the point, with the line's direction
// scaled by half the width as their normal.
template <class WidthAt, class ColorAt>
void BuildStrip(Mesh& mesh, const Vector3* points, int count, bool loop, WidthAt widthAt, ColorAt colorAt) {
    ClearStrip(mesh);
    mesh.MarkChanged();
    if (count < 2) return;
    auto& normals = mesh.EditNormals();
    WalkPoints(points, count, loop, [&](Vector3 p, Vector3 tangent, float t) {
        // A width of 0.2 gives a normal of length 0.1. The two vertices of a pair then differ only
        // in v, which tells the edges apart.
        const Vector3 halfWidth = tangent * (widthAt(t) * 0.5f);
        normals.insert(normals.end(), {halfWidth, halfWidth});
        AddPair(mesh, p, p, t, colorAt(t));
    });
}

// The materials all draw one mesh, so a single one that is null, has no shader or does not turn
// lines sends the whole line down the ribbon path. The empty case is tested first because all_of
// is true for an empty list.
bool FaceCamera(const std::vector<std::shared_ptr<Material>>& materials) {
    if (materials.empty()) return false;
    return std::all_of(materials.begin(), materials.end(), [](const std::shared_ptr<Material>& m) {
        return m && m->GetShader() && m->GetShader()->FacesCamera();
    });
}

Bounds PointBounds(const Vector3* points, int count, float width) {
    if (count == 0) return {};
    Bounds b{points[0], {}};
    for (int i = 1; i < count; ++i) b.Encapsulate(points[i]);
    // Half the width goes on every axis because the ribbon can turn any way. Points (0,0,0) and
    // (4,0,0) with width 0.2 give extents 2.1, 0.1, 0.1.
    b.extents += Vector3::One() * (width * 0.5f);
    return b;
}

}  // namespace

LineRenderer::LineRenderer() : _mesh(std::make_shared<Mesh>()) {
    _mesh->MarkDynamic();
    _castShadows = ShadowCastingMode::OFF;
    SetSharedMaterial(DefaultLineMaterial());
}

// Points that remain keep their positions; a negative count empties the line.
void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<size_t>(std::max(count, 0)));
    _stripBuilt = false;
}

// An index out of range changes no point.
void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < PositionCount()) _positions[static_cast<size_t>(index)] = position;
    _stripBuilt = false;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _positions[static_cast<size_t>(index)] : Vector3();
}

void LineRenderer::SetPositions(const Vector3* positions, int count) {
    count = std::max(count, 0);
    _positions.assign(positions, positions + count);
    _stripBuilt = false;
}

Bounds LineRenderer::WorldBounds() const {
    if (_useWorldSpace)
        return PointBounds(_positions.data(), PositionCount(), std::max(_startWidth, _endWidth));
    Bounds local = PointBounds(_positions.data(), PositionCount(), std::max(_startWidth, _endWidth));
    return local.Transformed(GetTransform()->LocalToWorldMatrix());
}

void LineRenderer::Collect(DrawList& list) {
    auto widthAt = [this](float t) { return Mathf::LerpUnclamped(_startWidth, _endWidth, t); };
    auto colorAt = [this](float t) { return Color::Lerp(_startColor, _endColor, t); };
    if (FaceCamera(_materials)) {
        // Built once in the points' own space; the transform places it and the shader turns it.
        if (!_stripBuilt) {
            BuildStrip(*_mesh, _positions.data(), PositionCount(), _loop, widthAt, colorAt);
            _mesh->RecalculateBounds();
            _stripBuilt = true;
            ++_meshBuilds;
        }
        const Matrix4x4 model = _useWorldSpace ? Matrix4x4::Identity() : GetTransform()->LocalToWorldMatrix();
        for (const auto& material : _materials)
            list.Add(_mesh.get(), material.get(), model, _castShadows == ShadowCastingMode::ON);
        return;
    }
    // The ribbon overwrites the unturned strip, so going back to a line shader must build it
    // again.
    _stripBuilt = false;
    const Vector3* points = _positions.data();
    if (!_useWorldSpace) {
        _world.resize(_positions.size());
        const Matrix4x4& m = GetTransform()->LocalToWorldMatrix();
        // The ribbon is turned against the view's world position, so the points move to world
        // space first and the mesh is drawn with the identity matrix.
        for (size_t i = 0; i < _positions.size(); ++i) _world[i] = m.MultiplyPoint3x4(_positions[i]);
        points = _world.data();
    }
    BuildRibbon(*_mesh, points, PositionCount(), _loop, list, widthAt, colorAt);
    _mesh->RecalculateBounds();
    ++_meshBuilds;
    for (const auto& material : _materials)
        list.Add(_mesh.get(), material.get(), Matrix4x4::Identity(), _castShadows == ShadowCastingMode::ON);
}

// ---------------------------------------------------------------------------------------------------------------

TrailRenderer::TrailRenderer() : _mesh(std::make_shared<Mesh>()) {
    // The ring has its full size from the start, because At and Push index it modulo MAX_POINTS.
    _points.resize(MAX_POINTS);
    // 1024 recorded points and the live head make at most 1025, hence the 2050 vertices and, over
    // 1024 segments, 6144 indices reserved below.
    _scratch.reserve(MAX_POINTS + 1);
    _mesh->MarkDynamic();
    // The longest trail up front, so a growing trail never reallocates on the way.
    _mesh->Reserve(2 * (MAX_POINTS + 1), 6 * MAX_POINTS);
    _castShadows = ShadowCastingMode::OFF;
    SetSharedMaterial(DefaultLineMaterial());
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // _first can stay as it is, since the ring may start at any slot.
    _count = 0;
}

void TrailRenderer::Push(Vector3 position, double time) {
    if (_count == MAX_POINTS) {
        // A full ring gives up its oldest point. With _first at 0 it moves to 1, the count drops
        // to 1023, and the new point lands in slot (1 + 1023) % 1024 = 0, the one just freed.
        _first = (_first + 1) % MAX_POINTS;
        --_count;
    }
    _points[static_cast<size_t>((_first + _count) % MAX_POINTS)] = {position, time};
    ++_count;
}

void TrailRenderer::LateUpdate() {
    double now = Time::ElapsedDouble();
    // Points lie in time order, so the loop can stop at the first one still young enough. It runs
    // before the emitting check, so a trail that has stopped emitting still shrinks away.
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
    // The live head can lie beyond the last recorded point.
    b.Encapsulate(GetTransform()->Position());
    b.extents += Vector3::One() * (std::max(_startWidth, _endWidth) * 0.5f);
    return b;
}

bool TrailRenderer::StripIsCurrent(Vector3 head) const {
    // The frame alone is not enough: the object can move or the trail be cleared between two
    // cameras of one frame.
    return _stripFrame == Time::FrameCount() && _stripFirst == _first && _stripCount == _count &&
           _stripHead == head;
}

void TrailRenderer::Collect(DrawList& list) {
    const Vector3 head = GetTransform()->Position();
    const bool facing = FaceCamera(_materials);
    if (!facing || !StripIsCurrent(head)) {
        // Oldest point first; the head follows the object between recorded points.
        _scratch.clear();
        for (int i = 0; i < _count; ++i) _scratch.push_back(At(i).position);
        // A head equal to the last point would add a segment of no length. Once emitting stops the
        // head is left out, and the trail no longer follows the object.
        if (_emitting && (_scratch.empty() || !(_scratch.back() == head))) _scratch.push_back(head);
        const int n = static_cast<int>(_scratch.size());
        // Along the trail t runs from its tail (0) to the object (1); widths and colours start at the object.
        auto widthAt = [this](float t) { return Mathf::LerpUnclamped(_endWidth, _startWidth, t); };
        auto colorAt = [this](float t) { return Color::Lerp(_endColor, _startColor, t); };
        if (facing)
            BuildStrip(*_mesh, _scratch.data(), n, false, widthAt, colorAt);
        else
            BuildRibbon(*_mesh, _scratch.data(), n, false, list, widthAt, colorAt);
        _mesh->RecalculateBounds();
        // -1 records that the mesh holds a ribbon for one view, not a strip that another camera
        // could reuse.
        _stripFrame = facing ? Time::FrameCount() : -1;
        _stripFirst = _first;
        _stripCount = _count;
        _stripHead = head;
    }
    for (const auto& material : _materials)
        list.Add(_mesh.get(), material.get(), Matrix4x4::Identity(), false);
}

}  // namespace nimbrel
