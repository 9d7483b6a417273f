#pragma once
// Camera-facing ribbons: LineRenderer through given points (world or local), TrailRenderer behind a moving
// object. Texture coordinate u runs 0..1 along the whole length, so shaders can show a portion of the line.
// Under a line shader (Shader::CreateLineSurface) the strip is built once, unturned, and the vertex stage
// turns it to each camera; under any other shader it is built turned, for every camera.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace nimbrel {

class LineRenderer : public Renderer {
public:
    LineRenderer();

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // Replaces all points at once (and the count).
    void SetPositions(const Vector3* positions, int count);
    void SetPositions(const std::vector<Vector3>& positions) {
        SetPositions(positions.data(), static_cast<int>(positions.size()));
    }
    // Points are world positions (default) or local to this object's transform.
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) {
        _useWorldSpace = world;
        _stripBuilt = false;
    }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) {
        _loop = loop;
        _stripBuilt = false;
    }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
        _stripBuilt = false;
    }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColors(Color start, Color end) {
        _startColor = start;
        _endColor = end;
        _stripBuilt = false;
    }
    // How often the mesh was filled, for tests and measurements: a static line under a line shader fills it
    // once.
    int MeshBuilds() const { return _meshBuilds; }

    Bounds WorldBounds() const override;
    void Collect(DrawList& list) override;

private:
    std::vector<Vector3> _positions;
    std::vector<Vector3> _world;
    std::shared_ptr<Mesh> _mesh;
    // The mesh holds the unturned strip of the current points and settings.
    bool _stripBuilt = false;
    int _meshBuilds = 0;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f, _endWidth = 0.1f;
    Color _startColor = Color::White(), _endColor = Color::White();
};

class TrailRenderer : public Renderer {
public:
    // Once this many points are held, each new one replaces the oldest. At a spacing of 0.1 that
    // is a path of at least 1023 * 0.1 = 102.3 units.
    static constexpr int MAX_POINTS = 1024;

    TrailRenderer();

    // Seconds a point stays in the trail.
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }
    bool Emitting() const { return _emitting; }
    // Switching off stops new points and the moving head; recorded points remain until their
    // lifetime ends.
    void SetEmitting(bool emitting) { _emitting = emitting; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    // The start is at the object and the end at the oldest point.
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColors(Color start, Color end) {
        _startColor = start;
        _endColor = end;
    }
    // Drops every point (after a teleport, say).
    void Clear() { _count = 0; }
    // Counts recorded points only, without the head that Collect may add.
    int PositionCount() const { return _count; }

    void OnEnable() override;
    void LateUpdate() override;
    Bounds WorldBounds() const override;
    void Collect(DrawList& list) override;

private:
    struct Point {
        Vector3 position;
        double time = 0;
    };
    const Point& At(int i) const { return _points[static_cast<size_t>((_first + i) % MAX_POINTS)]; }
    void Push(Vector3 position, double time);
    // Whether the mesh already holds the unturned strip of this frame's points.
    bool StripIsCurrent(Vector3 head) const;

    std::vector<Point> _points;
    std::vector<Vector3> _scratch;
    std::shared_ptr<Mesh> _mesh;
    // The frame whose unturned strip the mesh holds; the other cameras of that frame draw it as it is.
    long long _stripFrame = -1;
    int _stripFirst = 0, _stripCount = 0;
    Vector3 _stripHead;
    // Slot of the oldest point; it moves on, wrapping at MAX_POINTS, whenever that point is
    // dropped.
    int _first = 0;
    int _count = 0;
    float _lifetime = 5.0f;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    float _startWidth = 0.2f, _endWidth = 0.0f;
    Color _startColor = Color::White(), _endColor{1, 1, 1, 0};
};

}  // namespace nimbrel
