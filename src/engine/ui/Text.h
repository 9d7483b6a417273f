#pragma once
// A label drawn with FreeType (DejaVu Sans by default). Sizes are in canvas units; glyphs are rasterised at
// the on-screen pixel size. As a layout element it reports the text's own size, so a ContentSizeFitter or a
// layout group can fit the rectangle to it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextLayout.h"

namespace nimbrel {

class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalOverflow { WRAP, OVERFLOW };
    enum class VerticalOverflow { TRUNCATE, OVERFLOW };
    static constexpr float DEFAULT_FONT_SIZE = 14.0f;

    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // Copies into the text's own storage, so a text rewritten every frame reuses its buffer.
    void AssignText(std::string_view text) {
        if (_text != text) _text.assign(text);
    }
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }
    float FontSize() const { return _settings.fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return _settings.alignment; }
    void SetAlignment(TextAnchor alignment) { _settings.alignment = alignment; }
    HorizontalOverflow GetHorizontalOverflow() const { return _horizontal; }
    void SetHorizontalOverflow(HorizontalOverflow mode) { _horizontal = mode; }
    VerticalOverflow GetVerticalOverflow() const { return _vertical; }
    void SetVerticalOverflow(VerticalOverflow mode) { _vertical = mode; }
    float LineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float spacing) { _settings.lineSpacing = spacing; }

    // Width of the widest line unwrapped; height of the text wrapped at the current width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

    // The text laid out in the current rectangle (rebuilt when anything it depends on changed).
    const TextLayout& Layout() const;

    void PopulateMesh(UIMeshBuilder& mesh) override;
    Rect LocalBounds() const override;

private:
    TextSettings Settings() const;

    std::string _text;
    std::shared_ptr<Font> _font;
    TextSettings _settings;
    HorizontalOverflow _horizontal = HorizontalOverflow::WRAP;
    VerticalOverflow _vertical = VerticalOverflow::OVERFLOW;

    // Caches, keyed by what they were computed from.
    mutable TextLayout _layout;
    mutable std::string _layoutText;
    mutable TextSettings _layoutSettings;
    mutable Rect _layoutRect{-1, -1, -1, -1};
    mutable std::string _widthText;
    mutable TextSettings _widthSettings;
    mutable float _preferredWidth = 0;
    mutable std::string _heightText;
    mutable TextSettings _heightSettings;
    mutable float _heightForWidth = -1;
    mutable float _preferredHeight = 0;
};

// Adds the glyph quads of text laid out in the mesh's current local space (what a Text draws, and the GUI
// pass's labels). fontSize is in local units; glyphs are rasterised at the on-screen pixel size.
void AddTextGlyphs(UIMeshBuilder& mesh, const TextLayout& layout, Font& font, float fontSize, Color color);

}  // namespace nimbrel
