#pragma once
// Fonts through FreeType. Layout uses the font's unscaled metrics (in ems), so text measures exactly in
// proportion to its size whatever the screen; glyphs are rasterised per pixel size into one shared atlas
// texture.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/UITexture.h"

namespace nimbrel {

// One glyph's bitmap in the atlas, in pixels at the size it was rasterised for.
struct GlyphBitmap {
    int atlasX = 0, atlasY = 0;  // bottom-left corner in the atlas
    int width = 0, height = 0;
    int bearingX = 0;  // pen origin to the bitmap's left edge
    int bearingY = 0;  // baseline to the bitmap's top edge
    bool valid = false;
};

// The shared glyph texture (white RGB, coverage in alpha). Its corner holds an opaque white block that
// untextured quads sample, so shapes and text of a canvas batch into one draw.
class GlyphAtlas {
public:
    static constexpr int INITIAL_SIZE = 512;
    static constexpr int MAX_SIZE = 2048;
    static GlyphAtlas& Shared();

    UITexture& Texture() { return *_texture; }
    const UITexture& Texture() const { return *_texture; }
    Vector2 WhiteUv() const;
    // Reserves a block; false when even the largest atlas is full (the atlas then asks to be reset).
    bool Allocate(int width, int height, int& x, int& y);
    // Set when an allocation failed; the UI resets the atlas before the next frame's text is built.
    bool NeedsReset() const { return _needsReset; }
    void Reset();
    // Bumped by Reset: cached glyph positions from before are void.
    uint64_t Generation() const { return _generation; }

private:
    GlyphAtlas();
    void Clear();
    std::unique_ptr<UITexture> _texture;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    bool _needsReset = false;
    uint64_t _generation = 1;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a TrueType/OpenType file; logs and returns null when it cannot. Loaded fonts are shared by path.
    static std::shared_ptr<Font> Load(const std::string& path);
    // DejaVu Sans (the build's NIMBREL_DEJAVU_FONT).
    static std::shared_ptr<Font> Default();

    const std::string& Name() const { return _name; }
    // Metrics in ems (multiply by the font size).
    float Ascender() const { return _ascender; }
    float Descender() const { return _descender; }
    float LineHeight() const { return _lineHeight; }

    uint32_t GlyphIndex(uint32_t codepoint);
    float Advance(uint32_t glyph);
    float Kerning(uint32_t leftGlyph, uint32_t rightGlyph);
    // The glyph at the pixel size, rasterised into the shared atlas on first use.
    const GlyphBitmap& Rasterize(uint32_t glyph, int pixelSize);

private:
    struct Face;
    Font() = default;
    std::unique_ptr<Face> _face;
    std::string _name;
    float _ascender = 0.8f, _descender = -0.2f, _lineHeight = 1.0f;
    float _unitsPerEm = 1000.0f;
    bool _hasKerning = false;
    std::vector<int32_t> _latinGlyphs;  // codepoints below 0x250, -1 when not yet looked up
    std::unordered_map<uint32_t, uint32_t> _otherGlyphs;
    std::unordered_map<uint32_t, float> _advances;
    std::unordered_map<uint64_t, GlyphBitmap> _bitmaps;
    uint64_t _atlasGeneration = 0;
    int _currentPixelSize = 0;
};

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes give U+FFFD.
uint32_t DecodeUtf8(const std::string& text, size_t& i);

}  // namespace nimbrel
