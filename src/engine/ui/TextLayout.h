#pragma once
// Lays out a UTF-8 string in a rectangle: lines split at newlines and, when wrapping, at spaces (a word
// longer than the line is broken between characters), aligned horizontally per line and vertically as a
// block. Pure computation on font metrics: no GL, no atlas.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UIGeometry.h"

namespace nimbrel {

struct TextSettings {
    Font* font = nullptr;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UPPER_LEFT;
    bool wrap = true;
    // Drop lines that do not fit the height entirely.
    bool truncate = false;
    float lineSpacing = 1.0f;
    bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
    uint32_t glyph = 0;
    uint32_t codepoint = 0;
    float x = 0;         // pen position, rect-local (same space as the rect passed in)
    float baseline = 0;  // rect-local y of the baseline
    float advance = 0;
    int charIndex = 0;  // index of the codepoint in the string (carriage returns are not counted)
    int line = 0;
};

struct LaidLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float x = 0;  // left edge after alignment
    float width = 0;
    float baseline = 0;
    int firstChar = 0;  // codepoint index where the line starts
};

class TextLayout {
public:
    // Rebuilds for the string in the rectangle.
    void Build(const std::string& text, const TextSettings& settings, Rect rect);

    const std::vector<LaidGlyph>& Glyphs() const { return _glyphs; }
    const std::vector<LaidLine>& Lines() const { return _lines; }
    int LineCount() const { return static_cast<int>(_lines.size()); }
    // Widest line and the height of all lines (before truncation: what the text needs).
    float ContentWidth() const { return _contentWidth; }
    float ContentHeight() const { return _contentHeight; }
    float LineHeight() const { return _lineHeight; }
    // Bounds of the laid-out lines in rect-local space.
    Rect Bounds() const { return _bounds; }
    // Where a caret before the given codepoint index stands (its x, and the baseline of its line).
    Vector2 CaretPosition(int charIndex) const;

    // Width of the widest line without wrapping, and the height when wrapped at the given width.
    static float MeasureWidth(const std::string& text, const TextSettings& settings);
    static float MeasureHeight(const std::string& text, const TextSettings& settings, float width);

private:
    struct Item {
        uint32_t codepoint;
        uint32_t glyph;
        float advance;
    };
    void Shape(const std::string& text, const TextSettings& settings);
    void BreakLines(bool wrap, float maxWidth);

    std::vector<Item> _items;
    struct Span {
        int begin, end;  // items [begin, end)
        float width;
    };
    std::vector<Span> _spans;
    std::vector<LaidGlyph> _glyphs;
    std::vector<LaidLine> _lines;
    float _contentWidth = 0, _contentHeight = 0, _lineHeight = 0, _ascent = 0;
    Rect _bounds;
};

}  // namespace nimbrel
