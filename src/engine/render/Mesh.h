#pragma once
// Vertex data with a GL copy made on first draw, and the procedural shapes our scenes are built from.
// Front faces wind clockwise as the viewer sees them (the left-handed convention).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Color.h"

namespace nimbrel {

struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    void Encapsulate(Vector3 point);
    // The axis-aligned box around this box after a transform.
    Bounds Transformed(const Matrix4x4& m) const;
};

enum class MeshTopology { TRIANGLES, LINES };

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    void SetTriangles(std::vector<uint32_t> indices) {
        SetIndices(std::move(indices), MeshTopology::TRIANGLES);
    }
    void SetIndices(std::vector<uint32_t> indices, MeshTopology topology);
    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& UVs() const { return _uv; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    MeshTopology Topology() const { return _topology; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int IndexCount() const { return static_cast<int>(_indices.size()); }
    const Bounds& GetBounds() const { return _bounds; }
    uint32_t Id() const { return _id; }

    // Meshes rewritten every frame (lines, trails) keep their buffers and stream into them.
    void MarkDynamic() { _dynamic = true; }
    // Writable views for dynamic meshes: fill, then call MarkChanged with the counts in use.
    std::vector<Vector3>& EditVertices() { return _vertices; }
    std::vector<Vector3>& EditNormals() { return _normals; }
    std::vector<Vector2>& EditUVs() { return _uv; }
    std::vector<Color>& EditColors() { return _colors; }
    std::vector<uint32_t>& EditIndices() { return _indices; }
    void MarkChanged() { _dirty = true; }
    // Room for this many vertices and indices, here and in the GL buffers, so a dynamic mesh growing up to
    // it never reallocates.
    void Reserve(int vertexCount, int indexCount);

    // Renderer only: binds the vertex array (uploading first), 0 without a context.
    uint32_t Bind();

    // Procedural shapes, centred on the origin.
    static std::shared_ptr<Mesh> CreateBox(Vector3 size = Vector3::One());
    // A flat plane in XZ facing +Y, split into cells × cells quads.
    static std::shared_ptr<Mesh> CreatePlane(float width, float depth, int cells = 1);
    // A quad in XY facing -Z (toward a camera looking along +Z).
    static std::shared_ptr<Mesh> CreateQuad(float width, float height);
    // Axis along Y.
    static std::shared_ptr<Mesh> CreateCylinder(float radius, float height, int segments = 24);
    static std::shared_ptr<Mesh> CreateSphere(float radius, int segments = 24, int rings = 16);
    // Ring in the XY plane (the opening faces Z), as the round gates.
    static std::shared_ptr<Mesh> CreateTorus(float radius, float tube, int segments = 32, int sides = 12);
    // Square gate frame in the XY plane: outer width × height, bars of the given thickness, depth along Z.
    static std::shared_ptr<Mesh> CreateFrame(float width, float height, float thickness, float depth);

private:
    void Upload();

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<uint32_t> _indices;
    std::vector<float> _interleaved;
    MeshTopology _topology = MeshTopology::TRIANGLES;
    Bounds _bounds;
    uint32_t _id = 0;
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    uint32_t _generation = 0;
    size_t _vboCapacity = 0, _iboCapacity = 0;
    size_t _reservedVertices = 0, _reservedIndices = 0;
    bool _dirty = true;
    bool _dynamic = false;
};

}  // namespace nimbrel
