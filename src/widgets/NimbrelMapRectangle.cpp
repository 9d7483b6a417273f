#include "widgets/NimbrelMapRectangle.h"

#include "core/AudioManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/TimedAnimation.h"

namespace nimbrel {

void NimbrelMapRectangle::Awake() {
    ResetToInitialValues();
}

void NimbrelMapRectangle::OnDisable() {
    // Deactivation ends both animations; the tile must not stay busy once it is shown again.
    _hoverRoutine.Reset();
    _clickRoutine.Reset();
}

void NimbrelMapRectangle::HoverBegin() {
    if (_hoverRoutine) return;
    _hoverRoutine = StartRoutine(HoverAlphaRoutine());
    PlayUIAudio(_audioClipHoverBegin);
    OnHoverBegin.Invoke(this);
}

void NimbrelMapRectangle::HoverEnd() {
    ResetToInitialValues();
    OnHoverEnd.Invoke(this);
}

void NimbrelMapRectangle::Click() {
    if (_clickRoutine || !IsActiveAndEnabled()) return;
    _clickRoutine = StartRoutine(ClickEffectRoutine());
    PlayUIAudio(_audioClipClick);
    OnClick.Invoke(this);
}

void NimbrelMapRectangle::OnPointerEnter(PointerEventData&) {
    HoverBegin();
}
void NimbrelMapRectangle::OnPointerExit(PointerEventData&) {
    HoverEnd();
}
void NimbrelMapRectangle::OnPointerClick(PointerEventData&) {
    if (interactable) Click();
}

void NimbrelMapRectangle::UpdateRectangleData(std::shared_ptr<Sprite> sprite, const std::string& text) {
    if (Image* preview = _imageScenePreview.Get()) preview->SetSprite(std::move(sprite));
    if (nimbrel::Text* title = _text.Get()) title->SetText(text);
}

void NimbrelMapRectangle::ResetToInitialValues() {
    if (_hoverRoutine) StopRoutine(_hoverRoutine);
    _hoverRoutine.Reset();
    if (_clickRoutine) {
        // Stopped and freed before telling anyone, so a listener that clicks the tile again finds it idle.
        StopRoutine(_clickRoutine);
        _clickRoutine.Reset();
        OnClickAnimated.Invoke(this);
    }
    if (nimbrel::Text* title = _text.Get()) title->SetColor(_colorTextInactive);
    SetTitleRectangleColor(_colorTitleRectangleInactive);
    if (Image* glow = _imageGlowEffect.Get()) {
        glow->SetAlpha(1.0f);
        glow->SetEnabled(false);
    }
}

void NimbrelMapRectangle::SetTitleRectangleColor(Color color) {
    if (Image* bar = _imageTitleRectangle.Get()) bar->SetColor(color);
    for (const Ref<Image>& border : _imageBorders)
        if (Image* piece = border.Get()) piece->SetColor(color);
}

void NimbrelMapRectangle::PlayUIAudio(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIAudio(clip);
}

Routine NimbrelMapRectangle::HoverAlphaRoutine() {
    return TimedAnimation(
        _durationHoverAlpha,
        [this]() -> AnimationStep {
            Image* glow = _imageGlowEffect.Get();
            const Color glowTarget = glow ? glow->GetColor() : Color::White();
            Color glowStart = glowTarget;
            glowStart.a = 0;
            if (glow) {
                glow->SetColor(glowStart);
                glow->SetEnabled(true);
            }
            return [this, glowStart, glowTarget](float t) {
                if (nimbrel::Text* title = _text.Get())
                    title->SetColor(Color::Lerp(_colorTextInactive, _colorTextActive, t));
                SetTitleRectangleColor(
                    Color::Lerp(_colorTitleRectangleInactive, _colorTitleRectangleActive, t));
                if (Image* g = _imageGlowEffect.Get()) g->SetColor(Color::Lerp(glowStart, glowTarget, t));
            };
        },
        [this] { _hoverRoutine.Reset(); });
}

Routine NimbrelMapRectangle::ClickEffectRoutine() {
    return TimedAnimation(
        _clickAnimationDuration,
        [this]() -> AnimationStep {
            return [this](float t) {
                const float scale = PulseScale(_animationCurveClickEffectScale, t,
                                               CLICK_EFFECT_ORIGINAL_SCALE, CLICK_EFFECT_SCALE);
                if (Image* glow = _imageGlowEffect.Get())
                    glow->GetTransform()->SetLocalScale({scale, scale, scale});
            };
        },
        [this] {
            _clickRoutine.Reset();
            OnClickAnimated.Invoke(this);
        });
}

void NimbrelMapRectangle::SetAudioClips(std::shared_ptr<AudioClip> hoverBegin,
                                        std::shared_ptr<AudioClip> click) {
    _audioClipHoverBegin = std::move(hoverBegin);
    _audioClipClick = std::move(click);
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
void NimbrelMapRectangle::SetDurations(float hoverAlpha, float clickAnimation) {
    _durationHoverAlpha = hoverAlpha;
    _clickAnimationDuration = clickAnimation;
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

void NimbrelMapRectangle::SetText(nimbrel::Text* text) {
    _text = text;
}

}  // namespace nimbrel
