#include "widgets/AnimatedWidget.h"

#include "core/AudioManager.h"

namespace nimbrel {

void AnimatedWidget::Awake() {
    ResetToInitialValues();
}

void AnimatedWidget::OnDisable() {
    // Deactivation ends both animations; the handles must not keep the widget busy once it is shown again.
    _hoverRoutine.Reset();
    _clickRoutine.Reset();
}

void AnimatedWidget::HoverBegin() {
    if (_hoverRoutine) return;
    _hoverRoutine = StartRoutine(HoverRoutine());
    PlayUIAudio(_audioClipHoverBegin);
    OnHoverBegin.Invoke(this);
}

void AnimatedWidget::HoverEnd() {
    ResetToInitialValues();
    OnHoverEnd.Invoke(this);
}

void AnimatedWidget::Click() {
    if (_clickRoutine || !IsActiveAndEnabled()) return;
    _clickRoutine = StartRoutine(ClickRoutine());
    PlayUIAudio(_audioClipClick);
    OnClick.Invoke(this);
}

void AnimatedWidget::ResetToInitialValues() {
    // Both stopped and freed before telling anyone, so a listener that clicks the widget again finds it idle.
    if (_hoverRoutine) StopRoutine(_hoverRoutine);
    if (_clickRoutine) {
        StopRoutine(_clickRoutine);
        OnClickAnimated.Invoke(this);
    }
    ApplyRestLook();
}

Routine AnimatedWidget::HoverRoutine() {
    return TimedAnimation(
        _durationHoverAlpha, [this] { return BeginHoverFade(); }, [this] { _hoverRoutine.Reset(); });
}

Routine AnimatedWidget::ClickRoutine() {
    return TimedAnimation(
        _clickAnimationDuration,
        [this]() -> AnimationStep {
            return [this](float t) {
                ShowClickPulse(PulseScale(_animationCurveClickEffectScale, t, CLICK_EFFECT_ORIGINAL_SCALE,
                                          _clickEffectScale));
            };
        },
        [this] { FinishClick(); });
}

void AnimatedWidget::FinishClick() {
    // Free the handle before telling anyone, so a listener that clicks or resets the widget again finds it
    // idle and the completion is reported once.
    _clickRoutine.Reset();
    OnClickAnimated.Invoke(this);
}

void AnimatedWidget::PlayUIAudio(const std::shared_ptr<AudioClip>& clip) const {
    if (!clip || !PlaysSounds()) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIAudio(clip);
}

void AnimatedWidget::SetAudioClips(std::shared_ptr<AudioClip> hoverBegin, std::shared_ptr<AudioClip> click) {
    _audioClipHoverBegin = std::move(hoverBegin);
    _audioClipClick = std::move(click);
}
void AnimatedWidget::SetDurations(float hoverAlpha, float clickAnimation) {
    _durationHoverAlpha = hoverAlpha;
    _clickAnimationDuration = clickAnimation;
}

}  // namespace nimbrel
