#pragma once
// The animated text button of the menus and its touch-screen variant.
//
// NimbrelButton: hovering fades the button picture in from transparent and the label to full alpha (0.2 s);
// a click pulses the glow behind the button along a curve (0.25 s) and then raises OnClickAnimated, the event
// menus act on. A hover end puts the rest look back and cuts a running click short, which still reports
// OnClickAnimated, exactly once. Hover and click are independent otherwise, and each ignores a second request
// while its own animation runs.
//
// NimbrelMButton: the same timing without sounds and without the glow images.
#include <memory>

#include "engine/animation/AnimationCurve.h"
#include "engine/ui/EventSystem.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel {

class AudioClip;
class Image;
class Sprite;
class Text;

class NimbrelButton : public NimbrelUIBase,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerClickHandler {
public:
    static constexpr float TEXT_INITIAL_ALPHA = 0.3f;
    static constexpr float TEXT_ACTIVE_ALPHA = 1.0f;
    static constexpr float CLICK_EFFECT_SCALE = 1.2f;
    static constexpr float CLICK_EFFECT_ORIGINAL_SCALE = 1.0f;

    void HoverBegin() override;
    void HoverEnd() override;
    void Click() override;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    // Back to the rest look; a running click is cut short and reports OnClickAnimated.
    virtual void ResetToInitialValues();

    // The label, for screens that set the caption.
    nimbrel::Text* Text() const;

    bool IsHoverAnimating() const { return _hoverAlphaRoutine.IsRunning(); }
    bool IsClickAnimating() const { return _clickEffectRoutine.IsRunning(); }

    // Scene wiring. Set inside the construction of the widget's hierarchy, so the rest look is applied to
    // them.
    void SetAudioClips(std::shared_ptr<AudioClip> hoverBegin, std::shared_ptr<AudioClip> click);
    void SetSprites(std::shared_ptr<Sprite> inactiveButton, std::shared_ptr<Sprite> activeButton);
    void SetImages(Image* button, Image* glowEffect, Image* addition, Image* additionGlowEffect);
    void SetText(nimbrel::Text* text);
    void SetDurations(float hoverAlpha, float clickAnimation);
    void SetClickEffectCurve(AnimationCurve curve) { _animationCurveClickEffectScale = std::move(curve); }

    Image* ButtonImage() const;
    Image* GlowEffectImage() const;
    Image* AdditionImage() const;
    Image* AdditionGlowEffectImage() const;

    void Awake() override;
    void OnDisable() override;

protected:
    virtual Routine HoverAlphaRoutine();
    virtual Routine ClickEffectRoutine();
    // Frees the click's handle, then raises OnClickAnimated.
    void FinishClick();
    // Starts the routine unless its own animation runs; false when ignored.
    bool StartHover();
    bool StartClick();
    void PlayUIAudio(const std::shared_ptr<AudioClip>& clip);
    // Ends a running click (OnClickAnimated) and a running hover fade.
    void CutAnimations();
    // The desktop button also lights its two glow images; the touch button has only the button and addition.
    virtual bool UsesGlowImages() const { return true; }

    std::shared_ptr<AudioClip> _audioClipHoverBegin;
    std::shared_ptr<AudioClip> _audioClipClick;
    std::shared_ptr<Sprite> _spriteInactiveButton;
    std::shared_ptr<Sprite> _spriteActiveButton;
    Ref<Image> _imageButton;
    Ref<Image> _imageGlowEffect;
    Ref<Image> _imageAddition;
    Ref<Image> _imageAdditionGlowEffect;
    Ref<nimbrel::Text> _text;
    float _durationHoverAlpha = 0.2f;
    float _clickAnimationDuration = 0.25f;
    AnimationCurve _animationCurveClickEffectScale;
    RoutineHandle _hoverAlphaRoutine;
    RoutineHandle _clickEffectRoutine;
};

class NimbrelMButton : public NimbrelButton {
public:
    void HoverBegin() override;
    void Click() override;

protected:
    Routine ClickEffectRoutine() override;
    bool UsesGlowImages() const override { return false; }
};

}  // namespace nimbrel
