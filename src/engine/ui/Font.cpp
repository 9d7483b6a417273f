/*
 * Turns UTF-8 text into glyph metrics and pixels with FreeType, and packs the pixels into one
 * atlas texture shared by all fonts. Text goes through DecodeUtf8 to GlyphIndex; Advance and
 * Kerning then measure in fractions of an em, while Rasterize draws at a pixel size and caches
 * where the glyph landed. When the atlas can grow no further it asks for a reset, and Rasterize
 * yields an empty bitmap for new glyphs until Reset runs. Reset raises the generation, by which
 * each font notices that its cached positions are void.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {
constexpr uint32_t LATIN_LIMIT = 0x250;
constexpr int WHITE_BLOCK = 4;
// The gap keeps bilinear sampling at a glyph's edge from picking up its neighbour.
constexpr int GLYPH_PADDING = 1;
constexpr int MAX_PIXEL_SIZE = 256;

FT_Library Library() {
    // Runs once, so a failed start is remembered too: the error is logged a single time and each
    // Load returns null. The library is never shut down, so faces may be released as late as
    // program exit.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            Log::Error("Font :: Library :: FreeType failed to start; no text will be drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return library;
}

// Weak entries let a font die with its last user; the next Load of that path finds the entry
// expired and replaces it.
std::unordered_map<std::string, std::weak_ptr<Font>>& LoadedFonts() {
    static std::unordered_map<std::string, std::weak_ptr<Font>> fonts;
    return fonts;
}
}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// ---- GlyphAtlas ----

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

GlyphAtlas::GlyphAtlas() {
    _texture = std::make_unique<UITexture>("Glyph Atlas", INITIAL_SIZE, INITIAL_SIZE, std::vector<uint8_t>{});
    Clear();
}

void GlyphAtlas::Clear() {
    std::fill(_texture->MutablePixels(),
              _texture->MutablePixels() + static_cast<size_t>(_texture->Width()) * _texture->Height() * 4,
              uint8_t{0});
    // Glyph pixels are white with coverage in alpha, so a transparent texel is (255, 255, 255, 0): bilinear
    // filtering at glyph edges then never darkens the colour.
    uint8_t* p = _texture->MutablePixels();
    for (size_t i = 0; i < static_cast<size_t>(_texture->Width()) * _texture->Height(); ++i)
        p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 255;
    for (int y = 0; y < WHITE_BLOCK; ++y)
        for (int x = 0; x < WHITE_BLOCK; ++x)
            p[(static_cast<size_t>(y) * _texture->Width() + x) * 4 + 3] = 255;
    // Packing starts right of the white block, at x = 5, so no glyph overwrites it.
    _shelfX = WHITE_BLOCK + GLYPH_PADDING;
    _shelfY = 0;
    _shelfHeight = WHITE_BLOCK;
    _texture->MarkModified();
}

// Centre of the white block, where filtering mixes opaque texels only. The result depends on the
// current size: after the atlas doubles, an old value would point at texel 4, the block's edge, so
// ask again after growth.
Vector2 GlyphAtlas::WhiteUv() const {
    float half = WHITE_BLOCK * 0.5f;
    return {half / static_cast<float>(_texture->Width()), half / static_cast<float>(_texture->Height())};
}

// Packs left to right on shelves. In a fresh atlas a 10x12 glyph takes 11x13 with padding: it
// lands at (5, 0), the next one starts at x = 16, and the next shelf at y = 14. False means the
// atlas is at MAX_SIZE and full.
bool GlyphAtlas::Allocate(int width, int height, int& x, int& y) {
    int w = width + GLYPH_PADDING, h = height + GLYPH_PADDING;
    for (;;) {
        int size = _texture->Width();
        if (_shelfX + w > size) {
            _shelfY += _shelfHeight + GLYPH_PADDING;
            _shelfX = 0;
            _shelfHeight = 0;
        }
        if (w <= size && _shelfY + h <= size) {
            x = _shelfX;
            y = _shelfY;
            _shelfX += w;
            _shelfHeight = std::max(_shelfHeight, h);
            return true;
        }
        if (size >= MAX_SIZE) {
            if (!_needsReset)
                Log::Warning("GlyphAtlas :: Allocate :: the glyph atlas is full; it is rebuilt");
            _needsReset = true;
            return false;
        }
        // Growing keeps every placed glyph where it is; texture coordinates are computed from pixels when
        // drawn.
        int next = size * 2;
        _texture->Resize(next, next);
        uint8_t* p = _texture->MutablePixels();
        // Touches only the added area: old rows start at the old width, new rows at 0.
        for (int yy = 0; yy < next; ++yy)
            for (int xx = (yy < size ? size : 0); xx < next; ++xx) {
                uint8_t* px = p + (static_cast<size_t>(yy) * next + xx) * 4;
                px[0] = px[1] = px[2] = 255;
            }
    }
}

void GlyphAtlas::Reset() {
    if (_texture->Width() != INITIAL_SIZE) _texture->Resize(INITIAL_SIZE, INITIAL_SIZE);
    Clear();
    _needsReset = false;
    // Without this, fonts would keep handing out positions whose pixels were just wiped.
    ++_generation;
}

// ---- Font ----

Font::~Font() = default;

// Returns null on failure and records nothing, so a later call tries again. Paths are compared as
// text; two spellings of one file give two fonts.
std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto& loaded = LoadedFonts();
    if (auto it = loaded.find(path); it != loaded.end())
        if (auto existing = it->second.lock()) return existing;
    FT_Library lib = Library();
    if (!lib) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, path.c_str(), 0, &face->face) != 0) {
        Log::Error(Str("Font :: Load :: cannot open font '", path, "'"));
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    FT_Face f = face->face;
    font->_face = std::move(face);
    size_t slash = path.find_last_of('/');
    font->_name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The fallback keeps later divisions by the em size away from zero.
    font->_unitsPerEm = f->units_per_EM > 0 ? static_cast<float>(f->units_per_EM) : 1000.0f;
    if (FT_IS_SCALABLE(f)) {
        font->_ascender = f->ascender / font->_unitsPerEm;
        font->_descender = f->descender / font->_unitsPerEm;
        font->_lineHeight = f->height / font->_unitsPerEm;
    }
    font->_hasKerning = FT_HAS_KERNING(f);
    font->_latinGlyphs.assign(LATIN_LIMIT, -1);
    loaded[path] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load(NIMBREL_DEJAVU_FONT);
    return font;
}

uint32_t Font::GlyphIndex(uint32_t codepoint) {
    if (codepoint < LATIN_LIMIT) {
        int32_t& cached = _latinGlyphs[codepoint];
        // -1 marks a codepoint not looked up yet; 0 is a real answer, FreeType's index for a
        // missing glyph.
        if (cached < 0) cached = static_cast<int32_t>(FT_Get_Char_Index(_face->face, codepoint));
        return static_cast<uint32_t>(cached);
    }
    auto it = _otherGlyphs.find(codepoint);
    if (it != _otherGlyphs.end()) return it->second;
    uint32_t glyph = FT_Get_Char_Index(_face->face, codepoint);
    _otherGlyphs.emplace(codepoint, glyph);
    return glyph;
}

float Font::Advance(uint32_t glyph) {
    auto it = _advances.find(glyph);
    if (it != _advances.end()) return it->second;
    float advance = 0;
    // Unscaled loading gives font units whatever pixel size Rasterize set last: 1024 units in a
    // 2048-unit em give 0.5.
    if (FT_Load_Glyph(_face->face, glyph, FT_LOAD_NO_SCALE) == 0)
        advance = static_cast<float>(_face->face->glyph->advance.x) / _unitsPerEm;
    _advances.emplace(glyph, advance);
    return advance;
}

float Font::Kerning(uint32_t leftGlyph, uint32_t rightGlyph) {
    if (!_hasKerning || leftGlyph == 0 || rightGlyph == 0) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(_face->face, leftGlyph, rightGlyph, FT_KERNING_UNSCALED, &k) != 0) return 0;
    return static_cast<float>(k.x) / _unitsPerEm;
}

// The reference points into the cache, which is emptied on the first call after an atlas reset;
// don't keep it across one.
const GlyphBitmap& Font::Rasterize(uint32_t glyph, int pixelSize) {
    static const GlyphBitmap NONE{};
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (_atlasGeneration != atlas.Generation()) {
        _bitmaps.clear();
        _atlasGeneration = atlas.Generation();
    }
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    // Size in the high half, glyph in the low half, so pairs never collide. The size is already
    // clamped: requests for 300 and 256 share an entry.
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | glyph;
    auto it = _bitmaps.find(key);
    if (it != _bitmaps.end()) return it->second;
    // Not cached, so the glyph is tried again after the reset. Glyphs already placed were returned
    // above and stay usable.
    if (atlas.NeedsReset()) return NONE;

    GlyphBitmap out;
    FT_Face f = _face->face;
    if (_currentPixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
        _currentPixelSize = pixelSize;
    }
    if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_Bitmap& bmp = f->glyph->bitmap;
        out.width = static_cast<int>(bmp.width);
        out.height = static_cast<int>(bmp.rows);
        out.bearingX = f->glyph->bitmap_left;
        out.bearingY = f->glyph->bitmap_top;
        out.valid = true;
        // Blank glyphs such as the space are cached as valid but take no atlas room.
        if (out.width > 0 && out.height > 0) {
            if (!atlas.Allocate(out.width, out.height, out.atlasX, out.atlasY)) return NONE;
            UITexture& tex = atlas.Texture();
            // Fetched after Allocate, which may have resized the texture.
            uint8_t* pixels = tex.MutablePixels();
            for (int row = 0; row < out.height; ++row) {
                // FreeType rows run top-down; the atlas keeps v = 0 at the bottom.
                const uint8_t* src = bmp.buffer + static_cast<ptrdiff_t>(row) * bmp.pitch;
                int ay = out.atlasY + out.height - 1 - row;
                for (int col = 0; col < out.width; ++col) {
                    // Mono bitmaps hold eight pixels a byte, leftmost in the highest bit: column
                    // 10 is bit 5 of byte 1.
                    uint8_t coverage = bmp.pixel_mode == FT_PIXEL_MODE_MONO
                                           ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255
                                           : src[col];
                    pixels[(static_cast<size_t>(ay) * tex.Width() + out.atlasX + col) * 4 + 3] = coverage;
                }
            }
            tex.MarkModified();
        }
    }
    return _bitmaps.emplace(key, out).first->second;
}

// Needs i < text.size() and moves i past what it read. E2 82 AC starts as 2, becomes 130, then
// 0x20AC.
uint32_t DecodeUtf8(const std::string& text, size_t& i) {
    constexpr uint32_t REPLACEMENT = 0xFFFD;
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return REPLACEMENT;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts with it and a broken
        // sequence can't swallow the character after it.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return REPLACEMENT;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace nimbrel
