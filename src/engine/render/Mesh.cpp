/*
 * Keeps mesh data in separate arrays on the CPU and copies it into GPU buffers when the mesh is
 * bound. Changes only set a dirty flag; Bind creates the GL objects if the context is new, then
 * calls Upload, which interleaves the arrays into one vertex buffer. Meshes can therefore be built
 * and edited without a context. The shape functions at the end gather vertices and triangles in a
 * ShapeBuilder, which settles the winding from the normals, so they need not care about corner
 * direction.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace nimbrel {
namespace {

// A static buffer holds exactly its data. A dynamic one grows to at least its reserve and is then only
// overwritten, so a mesh rebuilt every frame stops allocating.
void UploadBuffer(GLenum target, uint32_t buffer, const void* data, size_t bytes, size_t reserved,
                  bool dynamic, size_t& capacity) {
    // For the index buffer this binding is stored in the bound vertex array, so the mesh's own
    // must be bound by now, as Bind ensures.
    glBindBuffer(target, buffer);
    const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    if (!dynamic) {
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
        capacity = bytes;
        return;
    }
    // A trail that reserves 2050 vertices needs 2050 * 48 = 98400 bytes. Its first upload of 20
    // vertices (960 bytes) allocates all of that, and later ones only overwrite the front. Bytes
    // past the current data are left over from earlier uploads.
    if (bytes > capacity) {
        capacity = std::max(bytes, reserved);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Atomic, so meshes constructed on different threads still get different ids. The first id is 1.
std::atomic<uint32_t> g_nextMeshId{1};
constexpr int FLOATS_PER_VERTEX = 12;  // position 3, normal 3, uv 2, colour 4

// Collects shapes; every triangle is wound so that its face normal agrees with its vertex normals.
struct ShapeBuilder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;

    // Returns the new vertex's index, for use in Triangle and Quad. Equal positions are not
    // merged, which lets faces meeting at an edge keep their own normals.
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    // The three vertices must already be added with their final normals, because their sum decides
    // the winding. In the plane the edges run along +x and then +x+z, their cross product points
    // down against the Up normals, and b and c are swapped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        Vector3 expected = normals[a] + normals[b] + normals[c];
        if (Vector3::Dot(face, expected) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Both triangles share the diagonal from a to c, so corners given out of order would
        // overlap instead of filling the quad.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // An axis-aligned box added as six flat faces.
    void Box(Vector3 center, Vector3 size) {
        Vector3 h = size * 0.5f;
        const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {1.0f, -1.0f}) {
                Vector3 n = axes[axis] * sign;
                // The two other axes span the face. On the negative side they stay the same and
                // only the normal flips; Triangle then corrects the winding. A box comes to 24
                // vertices and 36 indices, and several can go into one builder.
                Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
                Vector3 c = center + Vector3::Scale(n, h);
                Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
                uint32_t a = Vertex(c - du - dv, n, {0, 0});
                uint32_t b = Vertex(c + du - dv, n, {1, 0});
                uint32_t e = Vertex(c + du + dv, n, {1, 1});
                uint32_t f = Vertex(c - du + dv, n, {0, 1});
                Quad(a, b, e, f);
            }
        }
    }
    // Moves the arrays out, so a builder is good for one mesh.
    std::shared_ptr<Mesh> Build() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uv));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

}  // namespace

// A box with zero extents counts as the point at its centre and is included in the result. Start
// from a real first point, or the box will also reach to that centre.
void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

// Gives the axis-aligned box around the transformed box, which can be larger than the contents
// need. Absolute values keep the extents positive under rotation and mirroring. Extents (2, 1, 1)
// turned 45 degrees about z become about (2.12, 2.12, 1).
Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m(row, 0)) * extents.x + std::fabs(m(row, 1)) * extents.y +
                 std::fabs(m(row, 2)) * extents.z;
    return {c, e};
}

Mesh::Mesh() : _id(g_nextMeshId++) {}

Mesh::~Mesh() {
    // Names from an earlier context died with it, and the same numbers may now belong to other
    // objects, so they are deleted only in the context that made them.
    if (GraphicsDevice::IsCurrent(_generation)) {
        GLuint vao = _vao;
        glDeleteVertexArrays(1, &vao);
        GLuint buffers[2] = {_vbo, _ibo};
        glDeleteBuffers(2, buffers);
    }
}

// Indices already set are not checked again, so a shorter vertex list needs new indices as well.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
    _dirty = true;
}
void Mesh::SetNormals(std::vector<Vector3> normals) {
    _normals = std::move(normals);
    _dirty = true;
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    _uv = std::move(uv);
    _dirty = true;
}
void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    _dirty = true;
}

// Vertices must be set first, as each index is checked against them: 4 vertices allow 0 to 3. One
// bad index rejects the whole list, and the mesh keeps its earlier indices and topology.
void Mesh::SetIndices(std::vector<uint32_t> indices, MeshTopology topology) {
    for (uint32_t index : indices) {
        if (index >= _vertices.size()) {
            Log::Error(Str("Mesh :: SetIndices :: index ", index, " is outside the ", _vertices.size(),
                           " vertices"));
            return;
        }
    }
    _indices = std::move(indices);
    _topology = topology;
    _dirty = true;
}

// Topology, reserved sizes and GL objects stay; the GPU copy is replaced at the next Bind.
void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _indices.clear();
    _bounds = {};
    _dirty = true;
}

void Mesh::RecalculateNormals() {
    _normals.assign(_vertices.size(), Vector3::Zero());
    if (_topology != MeshTopology::TRIANGLES) return;
    // The cross product is twice as long as the triangle's area, so adding it unnormalized weights
    // each face by size: areas 1 and 3 count 1 to 3. Vertices shared by faces come out smooth,
    // while duplicated ones keep a hard edge. One or two leftover indices at the end are ignored.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        Vector3 face = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        _normals[a] += face;
        _normals[b] += face;
        _normals[c] += face;
    }
    for (Vector3& n : _normals) n.Normalize();
    _dirty = true;
}

// SetVertices calls this itself, but code that fills the array through EditVertices has to call it
// afterwards, as the line and trail renderers do.
void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a vertex rather than zero keeps the origin out of the box unless the mesh
    // reaches it.
    Vector3 min = _vertices[0], max = _vertices[0];
    for (const Vector3& v : _vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    _bounds = Bounds::FromMinMax(min, max);
}

// Takes memory on the CPU side only. The counts are remembered, and a dynamic mesh applies them
// when an upload next has to grow its GPU buffers.
void Mesh::Reserve(int vertexCount, int indexCount) {
    _reservedVertices = static_cast<size_t>(std::max(vertexCount, 0));
    _reservedIndices = static_cast<size_t>(std::max(indexCount, 0));
    for (auto* v : {&_vertices, &_normals}) v->reserve(_reservedVertices);
    _uv.reserve(_reservedVertices);
    _colors.reserve(_reservedVertices);
    _indices.reserve(_reservedIndices);
    _interleaved.reserve(_reservedVertices * FLOATS_PER_VERTEX);
}

// Needs the buffers created and the vertex array bound, so it is called from Bind.
void Mesh::Upload() {
    const size_t count = _vertices.size();
    _interleaved.resize(count * FLOATS_PER_VERTEX);
    for (size_t i = 0; i < count; ++i) {
        float* v = &_interleaved[i * FLOATS_PER_VERTEX];
        const Vector3 p = _vertices[i];
        // The optional arrays may be shorter than the vertices or empty. Missing entries become an
        // up normal, uv (0, 0) and white; extra entries are not uploaded.
        const Vector3 n = i < _normals.size() ? _normals[i] : Vector3::Up();
        const Vector2 t = i < _uv.size() ? _uv[i] : Vector2();
        const Color c = i < _colors.size() ? _colors[i] : Color::White();
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = n.x, v[4] = n.y, v[5] = n.z, v[6] = t.x, v[7] = t.y;
        v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    const size_t vboBytes = _interleaved.size() * sizeof(float),
                 iboBytes = _indices.size() * sizeof(uint32_t);
    UploadBuffer(GL_ARRAY_BUFFER, _vbo, _interleaved.data(), vboBytes,
                 _reservedVertices * FLOATS_PER_VERTEX * sizeof(float), _dynamic, _vboCapacity);
    UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo, _indices.data(), iboBytes,
                 _reservedIndices * sizeof(uint32_t), _dynamic, _iboCapacity);
    _dirty = false;
}

// Leaves the vertex array bound and returns its name, or 0 when there is no context. Changes made
// since the last call reach the GPU here.
uint32_t Mesh::Bind() {
    if (!GraphicsDevice::HasContext()) return 0;
    if (!GraphicsDevice::IsCurrent(_generation) || !_vao) {
        // The old names are simply overwritten, not deleted, since they belong to a context that
        // is gone.
        _generation = GraphicsDevice::Generation();
        GLuint vao = 0, buffers[2] = {0, 0};
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, buffers);
        _vao = vao;
        _vbo = buffers[0];
        _ibo = buffers[1];
        // The new buffers have no storage yet. With an old capacity kept, UploadBuffer would skip
        // the allocation and write into nothing.
        _vboCapacity = _iboCapacity = 0;
        glBindVertexArray(_vao);
        // glVertexAttribPointer records the array buffer bound at that moment, and the vertex
        // array records the index buffer, so both are bound before the attributes are described.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
        auto attribute = [stride](GLuint index, GLint size, int offsetFloats) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(
                index, size, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(static_cast<uintptr_t>(offsetFloats * sizeof(float))));
        };
        // Location, component count and offset in floats, which must match the order Upload
        // writes. Colour, for example, starts at float 8, byte 32 of the 48 in a vertex.
        attribute(0, 3, 0);
        attribute(1, 3, 3);
        attribute(2, 2, 6);
        attribute(3, 4, 8);
        _dirty = true;
    }
    glBindVertexArray(_vao);
    if (_dirty) Upload();
    return _vao;
}

// ---------------------------------------------------------------------------------------------------------------

std::shared_ptr<Mesh> Mesh::CreateBox(Vector3 size) {
    ShapeBuilder b;
    b.Box(Vector3::Zero(), size);
    return b.Build();
}

// A grid in the xz plane centred on the origin, facing up, with at least one cell a side.
std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float depth, int cells) {
    cells = std::max(cells, 1);
    ShapeBuilder b;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
            b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::Up(), {u, v});
        }
    // Each row has one vertex more than it has cells. With 2 cells a row is 3, and the first quad
    // uses vertices 0, 1, 4 and 3.
    const uint32_t row = static_cast<uint32_t>(cells) + 1;
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x)
            b.Quad(z * row + x, z * row + x + 1, (z + 1) * row + x + 1, (z + 1) * row + x);
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    ShapeBuilder b;
    Vector3 n = Vector3::Back();
    float w = width * 0.5f, h = height * 0.5f;
    // C++ does not fix the order in which the arguments are evaluated, so the vertices may be
    // numbered differently between compilers. Each index still belongs to its own corner, which is
    // all Quad needs.
    b.Quad(b.Vertex({-w, -h, 0}, n, {0, 0}), b.Vertex({w, -h, 0}, n, {1, 0}), b.Vertex({w, h, 0}, n, {1, 1}),
           b.Vertex({-w, h, 0}, n, {0, 1}));
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    ShapeBuilder b;
    float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Mathf::PI * i / segments, a1 = 2 * Mathf::PI * (i + 1) / segments;
        Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        // Side vertices are not shared between segments, but neighbours use the same radial normal
        // at their common edge, so the side shades as round.
        b.Quad(b.Vertex(n0 * radius + Vector3(0, -h, 0), n0, {u0, 0}),
               b.Vertex(n1 * radius + Vector3(0, -h, 0), n1, {u1, 0}),
               b.Vertex(n1 * radius + Vector3(0, h, 0), n1, {u1, 1}),
               b.Vertex(n0 * radius + Vector3(0, h, 0), n0, {u0, 1}));
        // The caps need vertices of their own because their normals point along the axis. Each
        // segment adds one triangle from the centre to each cap, and the uv maps the disc around
        // (0.5, 0.5).
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = Vector3::Up() * sign;
            b.Triangle(b.Vertex({0, h * sign, 0}, n, {0.5f, 0.5f}),
                       b.Vertex(n0 * radius + n * h, n, {0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f}),
                       b.Vertex(n1 * radius + n * h, n, {0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f}));
        }
    }
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    ShapeBuilder b;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings, polar = v * Mathf::PI;
        // The last column repeats the first at the same place but with u 1, so the texture does
        // not run backwards across the seam. Rings go from the bottom pole (v 0) to the top (v 1).
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments, azimuth = u * 2 * Mathf::PI;
            Vector3 n{std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                      std::sin(polar) * std::sin(azimuth)};
            b.Vertex(n * radius, n, {u, v});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments) + 1;
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = r * row + s, c = (r + 1) * row + s;
            // At the poles a whole ring shrinks to a point, so the triangle with two corners there
            // would have no area and is left out. That leaves 2 * segments * (rings - 1)
            // triangles, or 6 for 3 segments and 2 rings.
            if (r > 0) b.Triangle(a, a + 1, c + 1);
            if (r + 1 < static_cast<uint32_t>(rings)) b.Triangle(a, c + 1, c);
        }
    return b.Build();
}

// The ring lies in the xy plane. radius reaches to the middle of the tube, so the outer edge is at
// radius + tube. Both directions repeat their first vertices at the end, for the uv seams.
std::shared_ptr<Mesh> Mesh::CreateTorus(float radius, float tube, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    ShapeBuilder b;
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * Mathf::PI * i / segments;
        Vector3 ring{std::cos(a), std::sin(a), 0};
        for (int j = 0; j <= sides; ++j) {
            float t = 2 * Mathf::PI * j / sides;
            Vector3 n = ring * std::cos(t) + Vector3::Forward() * std::sin(t);
            b.Vertex(ring * radius + n * tube, n,
                     {static_cast<float>(i) / segments, static_cast<float>(j) / sides});
        }
    }
    const uint32_t row = static_cast<uint32_t>(sides) + 1;
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j)
            b.Quad(i * row + j, (i + 1) * row + j, (i + 1) * row + j + 1, i * row + j + 1);
    return b.Build();
}

std::shared_ptr<Mesh> Mesh::CreateFrame(float width, float height, float thickness, float depth) {
    // Bars thicker than half the shorter side would overlap, and innerHeight would turn negative.
    thickness = std::min(thickness, std::min(width, height) * 0.5f);
    ShapeBuilder b;
    float innerHeight = height - 2 * thickness;
    b.Box({0, (height - thickness) * 0.5f, 0}, {width, thickness, depth});
    b.Box({0, -(height - thickness) * 0.5f, 0}, {width, thickness, depth});
    // The side bars fit between the top and bottom ones, so no faces overlap at the corners. For 2
    // by 1 with thickness 0.1, the long bars sit at y 0.45 and -0.45, and the side bars are 0.8
    // high at x 0.95 and -0.95.
    b.Box({(width - thickness) * 0.5f, 0, 0}, {thickness, innerHeight, depth});
    b.Box({-(width - thickness) * 0.5f, 0, 0}, {thickness, innerHeight, depth});
    return b.Build();
}

}  // namespace nimbrel
