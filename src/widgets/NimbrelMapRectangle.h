#pragma once
// The tile of the map screen: the map's preview picture under a title bar and a border (timing and protocol:
// AnimatedWidget). Hovering fades the title and bar (and the border with it) to their active colours and
// the glow in from transparent (0.2 s); a click pulses the glow's scale along a curve (0.25 s) and then
// raises OnClickAnimated.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "widgets/AnimatedWidget.h"

namespace nimbrel {

class Image;
class Sprite;
class Text;

class NimbrelMapRectangle : public AnimatedWidget {
public:
    static constexpr float CLICK_EFFECT_SCALE = 1.05f;

    NimbrelMapRectangle() : AnimatedWidget(CLICK_EFFECT_SCALE) {}

    // The map's picture and caption.
    void UpdateRectangleData(std::shared_ptr<Sprite> sprite, const std::string& text);

    // Scene wiring, set inside the construction of the tile's hierarchy so the rest look applies to them.
    void SetImages(Image* scenePreview, Image* titleRectangle, std::vector<Image*> borders,
                   Image* glowEffect);
    void SetText(nimbrel::Text* text);
    void SetTextColors(Color inactive, Color active);
    void SetTitleRectangleColors(Color inactive, Color active);

    Image* ScenePreviewImage() const;
    Image* TitleRectangleImage() const;
    Image* GlowEffectImage() const;
    const std::vector<Ref<Image>>& BorderImages() const { return _imageBorders; }
    nimbrel::Text* Text() const;

protected:
    void ApplyRestLook() override;
    AnimationStep BeginHoverFade() override;
    void ShowClickPulse(float scale) override;

private:
    void SetTitleRectangleColor(Color color);

    Ref<Image> _imageScenePreview;
    Ref<Image> _imageTitleRectangle;
    std::vector<Ref<Image>> _imageBorders;
    Ref<Image> _imageGlowEffect;
    Ref<nimbrel::Text> _text;
    Color _colorTextInactive = Color::White();
    Color _colorTextActive = Color::White();
    Color _colorTitleRectangleInactive = Color::White();
    Color _colorTitleRectangleActive = Color::White();
};

}  // namespace nimbrel
