/*
 * Measures, lays out and draws a string, redoing layout work only when its inputs differ from
 * those of the last call. Setters just store values; the const getters compare text, settings and
 * rectangle with the copies kept beside each result and recompute on a mismatch. Drawing takes
 * glyph positions from the cached layout, rasterises the glyphs into a shared atlas and adds one
 * textured quad per visible glyph.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

Text::Text() : _font(Font::Default()) {
    _settings.fontSize = DEFAULT_FONT_SIZE;
}

void Text::SetFontSize(float size) {
    _settings.fontSize = size > 0 ? size : 0;
}

// Fills in the fields that are kept outside _settings, so the cache comparisons also notice a
// changed font or overflow mode.
TextSettings Text::Settings() const {
    TextSettings s = _settings;
    s.font = _font.get();
    s.wrap = _horizontal == HorizontalOverflow::WRAP;
    s.truncate = _vertical == VerticalOverflow::TRUNCATE;
    return s;
}

float Text::PreferredWidth() const {
    TextSettings s = Settings();
    if (_widthText != _text || !(_widthSettings == s)) {
        _widthText = _text;
        _widthSettings = s;
        _preferredWidth = TextLayout::MeasureWidth(_text, s);
    }
    return _preferredWidth;
}

float Text::PreferredHeight() const {
    TextSettings s = Settings();
    RectTransform* rect = GetRectTransform();
    float width = rect ? rect->GetRect().width : 0;
    // Wrapping depends on the width, so it is part of the key; the rectangle's height is not.
    if (_heightText != _text || !(_heightSettings == s) || _heightForWidth != width) {
        _heightText = _text;
        _heightSettings = s;
        _heightForWidth = width;
        _preferredHeight = TextLayout::MeasureHeight(_text, s, width);
    }
    return _preferredHeight;
}

const TextLayout& Text::Layout() const {
    TextSettings s = Settings();
    RectTransform* rect = GetRectTransform();
    Rect r = rect ? rect->GetRect() : Rect{};
    if (_layoutText != _text || !(_layoutSettings == s) || !(_layoutRect == r)) {
        _layoutText = _text;
        _layoutSettings = s;
        _layoutRect = r;
        _layout.Build(_text, s, r);
    }
    return _layout;
}

Rect Text::LocalBounds() const {
    Rect rect = Graphic::LocalBounds();
    Rect text = Layout().Bounds();
    // Glyphs reach a little past the line boxes (accents, descenders of italic fonts).
    float margin = _settings.fontSize * 0.25f;
    return Rect::MinMax(
        std::min(rect.XMin(), text.XMin() - margin), std::min(rect.YMin(), text.YMin() - margin),
        std::max(rect.XMax(), text.XMax() + margin), std::max(rect.YMax(), text.YMax() + margin));
}

void Text::PopulateMesh(UIMeshBuilder& mesh) {
    if (!_font || _text.empty() || _settings.fontSize <= 0) return;
    AddTextGlyphs(mesh, Layout(), *_font, _settings.fontSize, GetColor());
}

void AddTextGlyphs(UIMeshBuilder& mesh, const TextLayout& layout, Font& font, float fontSize, Color color) {
    float screenScale = mesh.PixelScale();
    // 14 units at scale 1.25 are 17.5 pixels, rounded to 18; rasterScale is then about 1.286 and k
    // about 0.97, which misses the snapping range below. At scale 1.5 the size is exactly 21 and k
    // is 1.
    int pixelSize = static_cast<int>(std::lround(fontSize * screenScale));
    if (pixelSize <= 0) return;
    // Bitmap pixels per canvas unit, and on-screen pixels per bitmap pixel (1 up to rounding).
    float rasterScale = pixelSize / fontSize;
    float k = screenScale / rasterScale;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    UITextureRef tex{&atlas.Texture()};
    for (const LaidGlyph& g : layout.Glyphs()) {
        const GlyphBitmap& bmp = font.Rasterize(g.glyph, pixelSize);
        // Blank glyphs such as spaces add no quad; their gap comes from the pen positions in the
        // layout.
        if (!bmp.valid || bmp.width == 0 || bmp.height == 0) continue;
        const float aw = static_cast<float>(atlas.Texture().Width()),
                    ah = static_cast<float>(atlas.Texture().Height());
        Vector2 uv0{bmp.atlasX / aw, bmp.atlasY / ah};
        Vector2 uv1{(bmp.atlasX + bmp.width) / aw, (bmp.atlasY + bmp.height) / ah};
        if (mesh.AxisAligned() && k > 0.99f && k < 1.01f) {
            // Snap the pen to whole pixels so glyphs are sampled texel for texel.
            Vector2 origin = mesh.ToScreen({g.x, g.baseline});
            origin = {std::round(origin.x), std::round(origin.y)};
            // bearingY runs from the baseline up to the bitmap's top, so the bottom lies at
            // bearingY minus height: 10 and 13 put it 3 pixels below the baseline.
            Vector2 s0{origin.x + bmp.bearingX, origin.y + bmp.bearingY - bmp.height};
            Vector2 s1{s0.x + bmp.width, s0.y + bmp.height};
            mesh.AddScreenQuad(tex, s0, s1, uv0, uv1, color);
        } else {
            // The same box in canvas units, left unsnapped.
            Vector2 p0{g.x + bmp.bearingX / rasterScale,
                       g.baseline + (bmp.bearingY - bmp.height) / rasterScale};
            Vector2 p1{p0.x + bmp.width / rasterScale, p0.y + bmp.height / rasterScale};
            mesh.AddQuad(tex, p0, p1, uv0, uv1, color);
        }
    }
}

}  // namespace nimbrel
