#include "widgets/NimbrelButton.h"

#include "core/AudioManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/TimedAnimation.h"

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

void NimbrelButton::Awake() {
    ResetToInitialValues();
}

void NimbrelButton::OnDisable() {
    // Deactivation ends both animations; the handles must not keep the widget busy once it is shown again.
    _hoverAlphaRoutine.Reset();
    _clickEffectRoutine.Reset();
}

void NimbrelButton::HoverBegin() {
    if (!StartHover()) return;
    PlayUIAudio(_audioClipHoverBegin);
    OnHoverBegin.Invoke(this);
}

void NimbrelButton::HoverEnd() {
    ResetToInitialValues();
    OnHoverEnd.Invoke(this);
}

void NimbrelButton::Click() {
    if (!StartClick()) return;
    PlayUIAudio(_audioClipClick);
    OnClick.Invoke(this);
}

void NimbrelButton::OnPointerEnter(PointerEventData&) {
    HoverBegin();
}
void NimbrelButton::OnPointerExit(PointerEventData&) {
    HoverEnd();
}
void NimbrelButton::OnPointerClick(PointerEventData&) {
    if (interactable) Click();
}

bool NimbrelButton::StartHover() {
    if (_hoverAlphaRoutine) return false;
    _hoverAlphaRoutine = StartRoutine(HoverAlphaRoutine());
    return true;
}

bool NimbrelButton::StartClick() {
    if (_clickEffectRoutine || !IsActiveAndEnabled()) return false;
    _clickEffectRoutine = StartRoutine(ClickEffectRoutine());
    return true;
}

void NimbrelButton::PlayUIAudio(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIAudio(clip);
}

void NimbrelButton::CutAnimations() {
    if (_clickEffectRoutine) {
        StopRoutine(_clickEffectRoutine);
        OnClickAnimated.Invoke(this);
    }
    if (_hoverAlphaRoutine) StopRoutine(_hoverAlphaRoutine);
}

void NimbrelButton::ResetToInitialValues() {
    CutAnimations();
    if (Image* button = _imageButton.Get()) {
        button->SetSprite(_spriteInactiveButton);
        button->SetAlpha(1.0f);
    }
    SetImageEnabled(_imageAddition.Get(), false);
    if (UsesGlowImages()) {
        SetImageEnabled(_imageGlowEffect.Get(), false);
        SetImageEnabled(_imageAdditionGlowEffect.Get(), false);
    }
    if (nimbrel::Text* label = _text.Get()) label->SetAlpha(TEXT_INITIAL_ALPHA);
}

Routine NimbrelButton::HoverAlphaRoutine() {
    return TimedAnimation(
        _durationHoverAlpha,
        [this]() -> AnimationStep {
            Image* button = _imageButton.Get();
            const Color targetColor = button ? button->GetColor() : Color::White();
            const Color startColor = WithAlpha(targetColor, 0.0f);
            nimbrel::Text* label = _text.Get();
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
        },
        [this] { _hoverAlphaRoutine.Reset(); });
}

Routine NimbrelButton::ClickEffectRoutine() {
    return TimedAnimation(
        _clickAnimationDuration,
        [this]() -> AnimationStep {
            return [this](float t) {
                const float scale = PulseScale(_animationCurveClickEffectScale, t,
                                               CLICK_EFFECT_ORIGINAL_SCALE, CLICK_EFFECT_SCALE);
                Image* glow = _imageGlowEffect.Get();
                if (glow) glow->GetTransform()->SetLocalScale({scale, scale, scale});
                if (Image* additionGlow = _imageAdditionGlowEffect.Get())
                    additionGlow->GetTransform()->SetLocalScale(glow ? glow->GetTransform()->LocalScale()
                                                                     : Vector3{scale, scale, scale});
            };
        },
        [this] { FinishClick(); });
}

void NimbrelButton::FinishClick() {
    // Free the handle before telling anyone, so a listener that clicks or resets the widget again finds it
    // idle and the completion is reported once.
    _clickEffectRoutine.Reset();
    OnClickAnimated.Invoke(this);
}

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

void NimbrelButton::SetAudioClips(std::shared_ptr<AudioClip> hoverBegin, std::shared_ptr<AudioClip> click) {
    _audioClipHoverBegin = std::move(hoverBegin);
    _audioClipClick = std::move(click);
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
void NimbrelButton::SetDurations(float hoverAlpha, float clickAnimation) {
    _durationHoverAlpha = hoverAlpha;
    _clickAnimationDuration = clickAnimation;
}

// Touch variant: the button and addition images only, no sounds, and a click that only keeps time.

void NimbrelMButton::HoverBegin() {
    if (!StartHover()) return;
    OnHoverBegin.Invoke(this);
}

void NimbrelMButton::Click() {
    if (!StartClick()) return;
    OnClick.Invoke(this);
}

Routine NimbrelMButton::ClickEffectRoutine() {
    return TimedAnimation(_clickAnimationDuration, {}, [this] { FinishClick(); });
}

}  // namespace nimbrel
