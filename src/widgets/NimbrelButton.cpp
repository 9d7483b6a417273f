/*
 * Gives the button its three looks: at rest, fading in under hover, and pulsing on click. The rest
 * look puts back the inactive sprite, full button opacity and a dim label; the hover fade starts
 * from the colours it finds and returns a step that blends them as its argument t advances. The
 * click pulse changes only the scale of the glow images. The setters just store parts, so a new
 * sprite shows at the next rest look or hover fade, and images or a label left null are skipped.
 */
#include "widgets/NimbrelButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace nimbrel {
namespace {

void SetImageEnabled(Image* image, bool enabled) {
    if (image) image->SetEnabled(enabled);
}
void SetImageColor(Image* image, Color color) {
    if (image) image->SetColor(color);
}
Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

void NimbrelButton::ApplyRestLook() {
    if (Image* button = _imageButton.Get()) {
        button->SetSprite(_spriteInactiveButton);
        // The hover fade takes its target from the button's current colour, so alpha must be back
        // at 1 here; left at 0.4, the next fade would end at 0.4.
        button->SetAlpha(1.0f);
    }
    SetImageEnabled(_imageAddition.Get(), false);
    if (UsesGlowImages()) {
        SetImageEnabled(_imageGlowEffect.Get(), false);
        SetImageEnabled(_imageAdditionGlowEffect.Get(), false);
    }
    if (nimbrel::Text* label = _text.Get()) label->SetAlpha(TEXT_INITIAL_ALPHA);
}

AnimationStep NimbrelButton::BeginHoverFade() {
    Image* button = _imageButton.Get();
    const Color targetColor = button ? button->GetColor() : Color::White();
    const Color startColor = WithAlpha(targetColor, 0.0f);
    nimbrel::Text* label = _text.Get();
    // The label fades from whatever alpha it has now: from the rest value 0.3 to 1, halfway is
    // 0.65.
    const Color textStartColor = label ? label->GetColor() : Color::White();
    const Color textTargetColor = WithAlpha(textStartColor, TEXT_ACTIVE_ALPHA);

    const bool glow = UsesGlowImages();
    SetImageColor(button, startColor);
    SetImageColor(_imageAddition.Get(), startColor);
    if (glow) SetImageColor(_imageAdditionGlowEffect.Get(), startColor);
    if (button) button->SetSprite(_spriteActiveButton);
    SetImageEnabled(_imageAddition.Get(), true);
    if (glow) {
        SetImageEnabled(_imageGlowEffect.Get(), true);
        SetImageEnabled(_imageAdditionGlowEffect.Get(), true);
    }
    // The step keeps the colours by value but fetches the parts at each call, so parts rewired
    // during a fade are followed. It holds a raw this and must not outlive the button.
    return [this, glow, startColor, targetColor, textStartColor, textTargetColor](float t) {
        const Color color = Color::Lerp(startColor, targetColor, t);
        SetImageColor(_imageButton.Get(), color);
        SetImageColor(_imageAddition.Get(), color);
        if (glow) {
            SetImageColor(_imageGlowEffect.Get(), color);
            SetImageColor(_imageAdditionGlowEffect.Get(), color);
        }
        if (nimbrel::Text* text = _text.Get())
            text->SetColor(Color::Lerp(textStartColor, textTargetColor, t));
    };
}

void NimbrelButton::ShowClickPulse(float scale) {
    // The touch button's click only keeps time.
    if (!UsesGlowImages()) return;
    Image* glow = _imageGlowEffect.Get();
    if (glow) glow->GetTransform()->SetLocalScale({scale, scale, scale});
    if (Image* additionGlow = _imageAdditionGlowEffect.Get())
        additionGlow->GetTransform()->SetLocalScale(glow ? glow->GetTransform()->LocalScale()
                                                         : Vector3{scale, scale, scale});
}

// Inside the class this method's name hides the type Text, hence the nimbrel:: qualifier wherever
// the type is meant.
nimbrel::Text* NimbrelButton::Text() const {
    return _text.Get();
}
Image* NimbrelButton::ButtonImage() const {
    return _imageButton.Get();
}
Image* NimbrelButton::GlowEffectImage() const {
    return _imageGlowEffect.Get();
}
Image* NimbrelButton::AdditionImage() const {
    return _imageAddition.Get();
}
Image* NimbrelButton::AdditionGlowEffectImage() const {
    return _imageAdditionGlowEffect.Get();
}

void NimbrelButton::SetSprites(std::shared_ptr<Sprite> inactiveButton, std::shared_ptr<Sprite> activeButton) {
    _spriteInactiveButton = std::move(inactiveButton);
    _spriteActiveButton = std::move(activeButton);
}
void NimbrelButton::SetImages(Image* button, Image* glowEffect, Image* addition, Image* additionGlowEffect) {
    _imageButton = button;
    _imageGlowEffect = glowEffect;
    _imageAddition = addition;
    _imageAdditionGlowEffect = additionGlowEffect;
}
void NimbrelButton::SetText(nimbrel::Text* text) {
    _text = text;
}

}  // namespace nimbrel
