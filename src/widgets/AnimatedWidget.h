#pragma once
// A pointer-driven widget whose hover runs a fade and whose click runs a pulse, each a timed animation with
// its sound. Each ignores a second request while its own animation runs, and a hidden widget ignores Click.
// OnClickAnimated follows every click exactly once: when the pulse ends, or when a hover end (or any return
// to the rest look) cuts it short. Deactivation ends both animations without reporting them, so the widget
// is idle once shown again. The widgets say only how they look: at rest, through the fade, and at a pulse
// scale.
#include <memory>

#include "engine/animation/AnimationCurve.h"
#include "widgets/PointerWidget.h"
#include "widgets/TimedAnimation.h"

namespace nimbrel {

class AudioClip;

class AnimatedWidget : public PointerWidget {
public:
    static constexpr float CLICK_EFFECT_ORIGINAL_SCALE = 1.0f;

    void HoverBegin() override;
    void HoverEnd() override;
    void Click() override;

    // Back to the rest look; a running click is cut short and reports OnClickAnimated.
    void ResetToInitialValues();

    bool IsHoverAnimating() const { return _hoverRoutine.IsRunning(); }
    bool IsClickAnimating() const { return _clickRoutine.IsRunning(); }

    // Scene wiring.
    void SetAudioClips(std::shared_ptr<AudioClip> hoverBegin, std::shared_ptr<AudioClip> click);
    void SetDurations(float hoverAlpha, float clickAnimation);
    void SetClickEffectCurve(AnimationCurve curve) { _animationCurveClickEffectScale = std::move(curve); }

    void Awake() override;
    void OnDisable() override;

protected:
    // The pulse runs the click curve from CLICK_EFFECT_ORIGINAL_SCALE to this peak.
    explicit AnimatedWidget(float clickEffectScale) : _clickEffectScale(clickEffectScale) {}

    virtual void ApplyRestLook() = 0;
    // Sets the first hovered look and returns the step that fades towards the full one.
    virtual AnimationStep BeginHoverFade() = 0;
    virtual void ShowClickPulse(float scale) = 0;
    virtual bool PlaysSounds() const { return true; }

private:
    Routine HoverRoutine();
    Routine ClickRoutine();
    void FinishClick();
    void PlayUIAudio(const std::shared_ptr<AudioClip>& clip) const;

    std::shared_ptr<AudioClip> _audioClipHoverBegin;
    std::shared_ptr<AudioClip> _audioClipClick;
    float _durationHoverAlpha = 0.2f;
    float _clickAnimationDuration = 0.25f;
    float _clickEffectScale;
    AnimationCurve _animationCurveClickEffectScale;
    RoutineHandle _hoverRoutine;
    RoutineHandle _clickRoutine;
};

}  // namespace nimbrel
