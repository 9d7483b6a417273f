#pragma once
// The animated text button of the menus and its touch-screen variant (timing and protocol: AnimatedWidget).
//
// NimbrelButton: hovering fades the button picture in from transparent and the label to full alpha (0.2 s);
// a click pulses the glow behind the button along a curve (0.25 s) and then raises OnClickAnimated, the event
// menus act on.
//
// NimbrelMButton: the same timing without sounds and without the glow images.
#include <memory>

#include "widgets/AnimatedWidget.h"

namespace nimbrel {

class Image;
class Sprite;
class Text;

class NimbrelButton : public AnimatedWidget {
public:
    static constexpr float TEXT_INITIAL_ALPHA = 0.3f;
    static constexpr float TEXT_ACTIVE_ALPHA = 1.0f;
    static constexpr float CLICK_EFFECT_SCALE = 1.2f;

    NimbrelButton() : AnimatedWidget(CLICK_EFFECT_SCALE) {}

    // The label, for screens that set the caption.
    nimbrel::Text* Text() const;

    // Scene wiring. Set inside the construction of the widget's hierarchy, so the rest look is applied to
    // them.
    void SetSprites(std::shared_ptr<Sprite> inactiveButton, std::shared_ptr<Sprite> activeButton);
    void SetImages(Image* button, Image* glowEffect, Image* addition, Image* additionGlowEffect);
    void SetText(nimbrel::Text* text);

    Image* ButtonImage() const;
    Image* GlowEffectImage() const;
    Image* AdditionImage() const;
    Image* AdditionGlowEffectImage() const;

protected:
    void ApplyRestLook() override;
    AnimationStep BeginHoverFade() override;
    void ShowClickPulse(float scale) override;
    // The desktop button also lights its two glow images; the touch button has only the button and addition.
    virtual bool UsesGlowImages() const { return true; }

private:
    std::shared_ptr<Sprite> _spriteInactiveButton;
    std::shared_ptr<Sprite> _spriteActiveButton;
    Ref<Image> _imageButton;
    Ref<Image> _imageGlowEffect;
    Ref<Image> _imageAddition;
    Ref<Image> _imageAdditionGlowEffect;
    Ref<nimbrel::Text> _text;
};

class NimbrelMButton : public NimbrelButton {
protected:
    bool UsesGlowImages() const override { return false; }
    bool PlaysSounds() const override { return false; }
};

}  // namespace nimbrel
