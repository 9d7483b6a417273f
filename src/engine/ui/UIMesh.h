#pragma once
// Vertex arrays for canvas drawing, built without GL: graphics add quads in their local space; the builder
// maps them to screen pixels, clips axis-aligned quads against the current mask rectangle (adjusting texture
// coordinates), multiplies the canvas-group alpha in, and merges consecutive quads that sample the same
// texture into one draw command. Arrays keep their capacity between frames.
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Color.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UITexture.h"

namespace nimbrel {

// RGBA8 packed in memory order r, g, b, a (a little-endian uint32).
inline uint32_t PackRgba8(Color c) {
    Color32 p = Color32::From(c);
    return p.r | (p.g << 8) | (p.b << 16) | (static_cast<uint32_t>(p.a) << 24);
}

struct UIVertex {
    float x, y;  // screen pixels
    float u, v;
    uint32_t color;  // RGBA8
};

struct UIDrawCommand {
    UITextureRef texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UIMeshBuilder {
public:
    void Clear();

    void SetTransform(const Matrix4x4& localToScreen);
    void SetAlpha(float alpha) { _alpha = alpha; }
    float Alpha() const { return _alpha; }
    void SetClip(bool enabled, Rect clip) {
        _clipEnabled = enabled;
        _clip = clip;
    }
    // Screen pixels per local unit along x of the current transform (for the text raster size).
    float PixelScale() const { return _pixelScale; }

    void AddQuad(UITextureRef texture, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color color);
    // A quad of the atlas's white texel.
    void AddSolidQuad(Vector2 p0, Vector2 p1, Color color);
    // A quad already in screen pixels (glyphs are snapped to whole pixels there).
    void AddScreenQuad(UITextureRef texture, Vector2 s0, Vector2 s1, Vector2 uv0, Vector2 uv1, Color color);
    // The transform's effect on the plane z = 0, as a 2D affine map (UI quads lie in that plane).
    Vector2 ToScreen(Vector2 local) const {
        return {_a * local.x + _b * local.y + _tx, _c * local.x + _d * local.y + _ty};
    }
    bool AxisAligned() const { return _axisAligned; }

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<UIDrawCommand>& Commands() const { return _commands; }
    int QuadCount() const { return static_cast<int>(_vertices.size() / 4); }

private:
    void Emit(UITextureRef texture, const Vector2 p[4], const Vector2 uv[4], uint32_t color);

    std::vector<UIVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UIDrawCommand> _commands;
    float _a = 1, _b = 0, _c = 0, _d = 1, _tx = 0, _ty = 0;
    bool _axisAligned = true;
    float _pixelScale = 1.0f;
    float _alpha = 1.0f;
    bool _clipEnabled = false;
    Rect _clip;
};

}  // namespace nimbrel
