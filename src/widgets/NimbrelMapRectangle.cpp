/*
 * Paints the tile's parts from its stored colours: ApplyRestLook sets the inactive look,
 * BeginHoverFade returns a step that blends from there to the active look, and ShowClickPulse
 * touches only the glow's scale. The border pieces take the bar's colour through
 * SetTitleRectangleColor. Each part is checked whenever it is painted, so a tile wired without one
 * still shows the others.
 */
#include "widgets/NimbrelMapRectangle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void NimbrelMapRectangle::UpdateRectangleData(std::shared_ptr<Sprite> sprite, const std::string& text) {
    if (Image* preview = _imageScenePreview.Get()) preview->SetSprite(std::move(sprite));
    if (nimbrel::Text* title = _text.Get()) title->SetText(text);
}

void NimbrelMapRectangle::ApplyRestLook() {
    if (nimbrel::Text* title = _text.Get()) title->SetColor(_colorTextInactive);
    SetTitleRectangleColor(_colorTitleRectangleInactive);
    if (Image* glow = _imageGlowEffect.Get()) {
        // Full alpha must be restored here because BeginHoverFade takes the glow's current colour
        // as its target: after a fade cut off at 0.4, the next one would otherwise rise only to
        // 0.4.
        glow->SetAlpha(1.0f);
        glow->SetEnabled(false);
    }
}

void NimbrelMapRectangle::SetTitleRectangleColor(Color color) {
    if (Image* bar = _imageTitleRectangle.Get()) bar->SetColor(color);
    for (const Ref<Image>& border : _imageBorders)
        if (Image* piece = border.Get()) piece->SetColor(color);
}

AnimationStep NimbrelMapRectangle::BeginHoverFade() {
    Image* glow = _imageGlowEffect.Get();
    const Color glowTarget = glow ? glow->GetColor() : Color::White();
    Color glowStart = glowTarget;
    glowStart.a = 0;
    if (glow) {
        // Made transparent before it is enabled, so the glow does not appear at full strength
        // first.
        glow->SetColor(glowStart);
        glow->SetEnabled(true);
    }
    // The glow's two end colours are fixed for the whole fade, while the text and bar colours are
    // read from the tile at each step, so changing those during a fade takes effect at once.
    return [this, glowStart, glowTarget](float t) {
        if (nimbrel::Text* title = _text.Get())
            title->SetColor(Color::Lerp(_colorTextInactive, _colorTextActive, t));
        SetTitleRectangleColor(Color::Lerp(_colorTitleRectangleInactive, _colorTitleRectangleActive, t));
        if (Image* g = _imageGlowEffect.Get()) g->SetColor(Color::Lerp(glowStart, glowTarget, t));
    };
}

void NimbrelMapRectangle::ShowClickPulse(float scale) {
    if (Image* glow = _imageGlowEffect.Get()) glow->GetTransform()->SetLocalScale({scale, scale, scale});
}

void NimbrelMapRectangle::SetImages(Image* scenePreview, Image* titleRectangle, std::vector<Image*> borders,
                                    Image* glowEffect) {
    _imageScenePreview = scenePreview;
    _imageTitleRectangle = titleRectangle;
    _imageBorders.clear();
    for (Image* border : borders) _imageBorders.emplace_back(border);
    _imageGlowEffect = glowEffect;
}
void NimbrelMapRectangle::SetTextColors(Color inactive, Color active) {
    _colorTextInactive = inactive;
    _colorTextActive = active;
}
void NimbrelMapRectangle::SetTitleRectangleColors(Color inactive, Color active) {
    _colorTitleRectangleInactive = inactive;
    _colorTitleRectangleActive = active;
}
void NimbrelMapRectangle::SetText(nimbrel::Text* text) {
    _text = text;
}

Image* NimbrelMapRectangle::ScenePreviewImage() const {
    return _imageScenePreview.Get();
}
Image* NimbrelMapRectangle::TitleRectangleImage() const {
    return _imageTitleRectangle.Get();
}
Image* NimbrelMapRectangle::GlowEffectImage() const {
    return _imageGlowEffect.Get();
}
nimbrel::Text* NimbrelMapRectangle::Text() const {
    return _text.Get();
}

}  // namespace nimbrel
