/*
 * Turns local-space quads into screen-space vertices, indices and draw commands. Transform, alpha
 * and clip are applied as a quad is added, so they must be set before the quads they concern;
 * changing them later leaves earlier quads alone. Axis-aligned quads go through AddScreenQuad,
 * which cuts them at the clip, while others are only tested against it. Both paths end in Emit,
 * which appends the geometry.
 */
#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace nimbrel {

void UIMeshBuilder::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _alpha = 1.0f;
    _clipEnabled = false;
}

// The pixel scale is the length of the transformed x axis, so it survives rotation: a quarter turn
// at scale 2 has the entries 0 and 2 and still gives 2. Such a turn does not count as
// axis-aligned, because its off-diagonal entries are not near zero.
void UIMeshBuilder::SetTransform(const Matrix4x4& m) {
    _a = m(0, 0);
    _b = m(0, 1);
    _tx = m(0, 3);
    _c = m(1, 0);
    _d = m(1, 1);
    _ty = m(1, 3);
    _axisAligned = std::fabs(m(0, 1)) < 1e-6f && std::fabs(m(1, 0)) < 1e-6f;
    _pixelScale = std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0));
}

void UIMeshBuilder::AddQuad(UITextureRef texture, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1,
                            Color color) {
    if (_axisAligned) {
        AddScreenQuad(texture, ToScreen(p0), ToScreen(p1), uv0, uv1, color);
        return;
    }
    Vector2 p[4] = {ToScreen(p0), ToScreen({p0.x, p1.y}), ToScreen(p1), ToScreen({p1.x, p0.y})};
    Vector2 uv[4] = {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}};
    if (_clipEnabled) {
        // Rotated quads are not cut, only dropped when wholly outside the mask.
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        if (!_clip.Overlaps(Rect::MinMax(x0, y0, x1, y1))) return;
    }
    Color c = color;
    c.a *= _alpha;
    Emit(texture, p, uv, PackRgba8(c));
}

void UIMeshBuilder::AddSolidQuad(Vector2 p0, Vector2 p1, Color color) {
    Vector2 white = GlyphAtlas::Shared().WhiteUv();
    AddQuad({&GlyphAtlas::Shared().Texture()}, p0, p1, white, white, color);
}

void UIMeshBuilder::AddScreenQuad(UITextureRef texture, Vector2 s0, Vector2 s1, Vector2 uv0, Vector2 uv1,
                                  Color color) {
    // Normalise so that s0 is the lower-left corner (mirrored scales flip the texture with it).
    if (s0.x > s1.x) {
        std::swap(s0.x, s1.x);
        std::swap(uv0.x, uv1.x);
    }
    if (s0.y > s1.y) {
        std::swap(s0.y, s1.y);
        std::swap(uv0.y, uv1.y);
    }
    if (_clipEnabled) {
        Rect r = Rect::MinMax(s0.x, s0.y, s1.x, s1.y);
        if (!(r.XMax() > _clip.XMin() && r.XMin() < _clip.XMax() && r.YMax() > _clip.YMin() &&
              r.YMin() < _clip.YMax()))
            return;
        // Cuts one axis to [lo, hi] and moves the texture coordinates by the same share: 0..10 cut
        // at lo = 4 with coordinates 0..1 becomes 4..10 with 0.4..1. A zero-length span returns
        // early to avoid a division by zero.
        auto cut = [](float& a0, float& a1, float& t0, float& t1, float lo, float hi) {
            float span = a1 - a0;
            if (span <= 0) return;
            float n0 = std::max(a0, lo), n1 = std::min(a1, hi);
            float tt0 = t0 + (t1 - t0) * (n0 - a0) / span;
            float tt1 = t0 + (t1 - t0) * (n1 - a0) / span;
            a0 = n0;
            a1 = n1;
            t0 = tt0;
            t1 = tt1;
        };
        cut(s0.x, s1.x, uv0.x, uv1.x, _clip.XMin(), _clip.XMax());
        cut(s0.y, s1.y, uv0.y, uv1.y, _clip.YMin(), _clip.YMax());
    }
    Vector2 p[4] = {s0, {s0.x, s1.y}, s1, {s1.x, s0.y}};
    Vector2 uv[4] = {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}};
    Color c = color;
    c.a *= _alpha;
    Emit(texture, p, uv, PackRgba8(c));
}

void UIMeshBuilder::Emit(UITextureRef texture, const Vector2 p[4], const Vector2 uv[4], uint32_t color) {
    if ((color >> 24) == 0) return;  // fully transparent: nothing to draw
    auto base = static_cast<uint32_t>(_vertices.size());
    for (int i = 0; i < 4; ++i) _vertices.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, color});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + k);
    // Only the last command may grow, which keeps the draw order: textures A, B, A make three
    // commands. The six indices are already in the array, hence the start at size minus 6.
    if (_commands.empty() || !(_commands.back().texture == texture))
        _commands.push_back({texture, static_cast<uint32_t>(_indices.size() - 6), 0});
    _commands.back().indexCount += 6;
}

}  // namespace nimbrel
