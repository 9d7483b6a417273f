/*
 * Turns label requests made by event listeners into glyph quads in a mesh builder held as static
 * state. RunPass stores the builder and the screen size, invokes the listeners, then drops the
 * builder, so a label request has a target only during that call. Label lays its text out in a
 * reused scratch and adds the glyphs twice.
 */
#include "engine/ui/GUI.h"

#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UISystem.h"

namespace nimbrel {
namespace {

constexpr Color LABEL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
// A one-pixel shadow keeps the label readable over a bright picture.
constexpr Color SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.8f};
constexpr Vector2 SHADOW_OFFSET{1.0f, -1.0f};

// Kept between labels and frames, so a steady readout allocates nothing.
struct LabelScratch {
    std::string text;
    TextLayout layout;
};

LabelScratch& Scratch() {
    static LabelScratch scratch;
    return scratch;
}

}  // namespace

// Called for its effect only, the result being unused; without a current engine it does nothing.
void GUI::EnsureUISystem() {
    if (Engine::HasCurrent()) Engine::Current().GetSystem<UISystem>();
}

void GUI::RunPass(UIMeshBuilder& mesh, Vector2 screenSize) {
    if (_onGUI.Count() == 0) return;
    _mesh = &mesh;
    _screenSize = screenSize;
    _onGUI.Invoke();
    _mesh = nullptr;
    mesh.SetClip(false, {});
}

// The rectangle is flipped vertically: on a screen 600 high, y 10 with height 20 gives a bottom
// edge of 600 - 10 - 20 = 570.
void GUI::Label(Rect screenRect, std::string_view text) {
    if (!_mesh || text.empty()) return;
    const std::shared_ptr<Font>& font = Font::Default();
    if (!font) return;
    // The mesh works in pixels up from the bottom edge.
    const Rect rect{screenRect.x, _screenSize.y - screenRect.y - screenRect.height, screenRect.width,
                    screenRect.height};
    LabelScratch& scratch = Scratch();
    scratch.text.assign(text);
    TextSettings settings;
    settings.font = font.get();
    settings.fontSize = LABEL_FONT_SIZE;
    settings.alignment = TextAnchor::MIDDLE_LEFT;
    settings.wrap = false;
    scratch.layout.Build(scratch.text, settings, rect);
    _mesh->SetAlpha(1.0f);
    _mesh->SetClip(true, rect);
    // One layout serves both layers, only the transform differs. The shadow goes in first so that
    // the label covers it.
    _mesh->SetTransform(Matrix4x4::Translate({SHADOW_OFFSET.x, SHADOW_OFFSET.y, 0.0f}));
    AddTextGlyphs(*_mesh, scratch.layout, *font, LABEL_FONT_SIZE, SHADOW_COLOR);
    _mesh->SetTransform(Matrix4x4::Identity());
    AddTextGlyphs(*_mesh, scratch.layout, *font, LABEL_FONT_SIZE, LABEL_COLOR);
}

}  // namespace nimbrel
