/*
 * Turns a UTF-8 string into positioned glyphs in three passes: Shape decodes it into items with
 * scaled, kerned advances, BreakLines groups the items into spans, and Build aligns the spans in a
 * rectangle with y pointing up. Items and spans are members overwritten by the next build, so each
 * pass relies on the one before it having just run. The measuring functions run the same Build on
 * a per-thread scratch object, which keeps its buffers between calls.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {
namespace {
// Tolerance so that a text measured at its preferred width does not wrap through rounding.
constexpr float WRAP_EPSILON = 1e-3f;
}  // namespace

void TextLayout::Shape(const std::string& text, const TextSettings& s) {
    _items.clear();
    if (!s.font) return;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = DecodeUtf8(text, i);
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        if (cp == '\n') {
            _items.push_back({cp, 0, 0});
            previous = 0;
            continue;
        }
        uint32_t glyph = s.font->GlyphIndex(cp);
        float advance = s.font->Advance(glyph) * s.fontSize;
        // Kerning goes into the previous item's advance, so summed widths already include it. A
        // newline resets previous, so no pair crosses it.
        if (previous && !_items.empty())
            _items.back().advance += s.font->Kerning(previous, glyph) * s.fontSize;
        _items.push_back({cp, glyph, advance});
        previous = glyph;
    }
}

void TextLayout::BreakLines(bool wrap, float maxWidth) {
    _spans.clear();
    const int n = static_cast<int>(_items.size());
    if (n == 0) return;
    // Trailing spaces are cut from the span itself, so they neither shift right-aligned text nor
    // produce glyphs.
    auto widthOf = [&](int begin, int end) {
        while (end > begin && _items[end - 1].codepoint == ' ') --end;
        float w = 0;
        for (int k = begin; k < end; ++k) w += _items[k].advance;
        return Span{begin, end, w};
    };
    int i = 0;
    for (;;) {
        int begin = i;
        float pen = 0;
        int lastSpace = -1;
        int j = begin;
        for (; j < n; ++j) {
            const Item& item = _items[j];
            if (item.codepoint == '\n') break;
            // The j > begin test puts at least one item on a line, so a width narrower than a
            // character still makes progress. Spaces may run past the edge without wrapping.
            if (wrap && j > begin && item.codepoint != ' ' && pen + item.advance > maxWidth + WRAP_EPSILON)
                break;
            if (item.codepoint == ' ') lastSpace = j;
            pen += item.advance;
        }
        if (j >= n) {
            _spans.push_back(widthOf(begin, n));
            return;
        }
        if (_items[j].codepoint == '\n') {
            _spans.push_back(widthOf(begin, j));
            i = j + 1;
            if (i == n) {
                _spans.push_back({n, n, 0});  // a final newline opens an empty last line
                return;
            }
            continue;
        }
        // Wrapped: at the last space when the line has one, else between characters.
        int breakAt = lastSpace > begin ? lastSpace : j;
        _spans.push_back(widthOf(begin, breakAt));
        i = breakAt;
        while (i < n && _items[i].codepoint == ' ') ++i;
        if (i >= n) return;
    }
}

void TextLayout::Build(const std::string& text, const TextSettings& s, Rect rect) {
    _glyphs.clear();
    _lines.clear();
    _contentWidth = _contentHeight = 0;
    _bounds = {rect.x, rect.YMax(), 0, 0};
    Shape(text, s);
    if (!s.font) return;
    _lineHeight = s.font->LineHeight() * s.fontSize * s.lineSpacing;
    _ascent = s.font->Ascender() * s.fontSize;
    BreakLines(s.wrap, rect.width);

    int total = static_cast<int>(_spans.size());
    for (auto& span : _spans) _contentWidth = std::max(_contentWidth, span.width);
    _contentHeight = total * _lineHeight;

    int shown = total;
    // Only whole lines are shown: height 50 with lines of 20 gives 2. The content height above
    // still counts all of them.
    if (s.truncate && _lineHeight > 0)
        shown = std::min(total, static_cast<int>(std::floor((rect.height + WRAP_EPSILON) / _lineHeight)));
    float blockHeight = shown * _lineHeight;
    // At fraction 0.5 a 40-high block in a 100-high rectangle starts 30 below the top edge; a
    // taller block overflows both sides equally.
    float top = rect.YMax() - (rect.height - blockHeight) * VerticalFractionFromTop(s.alignment);
    float hFraction = HorizontalFraction(s.alignment);

    float minX = rect.XMax(), maxX = rect.x;
    for (int li = 0; li < shown; ++li) {
        const Span& span = _spans[li];
        LaidLine line;
        line.width = span.width;
        line.x = rect.x + (rect.width - span.width) * hFraction;
        line.baseline = top - _ascent - li * _lineHeight;
        line.firstGlyph = static_cast<int>(_glyphs.size());
        line.firstChar = span.begin;
        float pen = line.x;
        for (int k = span.begin; k < span.end; ++k) {
            const Item& item = _items[k];
            // k indexes decoded items, not bytes: a two-byte character counts once and a carriage
            // return not at all.
            _glyphs.push_back({item.glyph, item.codepoint, pen, line.baseline, item.advance, k, li});
            pen += item.advance;
        }
        line.glyphCount = static_cast<int>(_glyphs.size()) - line.firstGlyph;
        _lines.push_back(line);
        minX = std::min(minX, line.x);
        maxX = std::max(maxX, line.x + line.width);
    }
    if (shown > 0) _bounds = Rect::MinMax(minX, top - blockHeight, std::max(minX, maxX), top);
}

// An index past the last glyph gives the end of the last line.
Vector2 TextLayout::CaretPosition(int charIndex) const {
    if (_lines.empty()) return {_bounds.x, _bounds.YMax() - _ascent};
    for (const LaidGlyph& g : _glyphs)
        if (g.charIndex >= charIndex) return {g.x, g.baseline};
    const LaidLine& last = _lines.back();
    return {last.x + last.width, last.baseline};
}

float TextLayout::MeasureWidth(const std::string& text, const TextSettings& settings) {
    thread_local TextLayout scratch;
    TextSettings s = settings;
    s.wrap = false;
    s.truncate = false;
    // With wrapping off, the empty rectangle has no effect on line widths.
    scratch.Build(text, s, {0, 0, 0, 0});
    return scratch.ContentWidth();
}

float TextLayout::MeasureHeight(const std::string& text, const TextSettings& settings, float width) {
    thread_local TextLayout scratch;
    TextSettings s = settings;
    s.truncate = false;
    scratch.Build(text, s, {0, 0, width, 0});
    return scratch.ContentHeight();
}

}  // namespace nimbrel
