#pragma once
// The tile of the map screen: the map's preview picture under a title bar and a border. Hovering fades the
// title and bar (and the border with it) to their active colours and the glow in from transparent (0.2 s);
// a click pulses the glow's scale along a curve (0.25 s) and then raises OnClickAnimated. A hover end puts
// the rest look back and cuts a running click short, which still reports OnClickAnimated, exactly once.
// Each animation ignores a second request while it runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/render/Color.h"
#include "engine/ui/EventSystem.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel {

class AudioClip;
class Image;
class Sprite;
class Text;

class NimbrelMapRectangle : public NimbrelUIBase,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IPointerClickHandler {
public:
    static constexpr float CLICK_EFFECT_SCALE = 1.05f;
    static constexpr float CLICK_EFFECT_ORIGINAL_SCALE = 1.0f;

    void HoverBegin() override;
    void HoverEnd() override;
    void Click() override;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    // The map's picture and caption.
    void UpdateRectangleData(std::shared_ptr<Sprite> sprite, const std::string& text);
    // The rest look; a running click is cut short and reports OnClickAnimated.
    void ResetToInitialValues();

    bool IsHoverAnimating() const { return _hoverRoutine.IsRunning(); }
    bool IsClickAnimating() const { return _clickRoutine.IsRunning(); }

    // Scene wiring, set inside the construction of the tile's hierarchy so the rest look applies to them.
    void SetAudioClips(std::shared_ptr<AudioClip> hoverBegin, std::shared_ptr<AudioClip> click);
    void SetImages(Image* scenePreview, Image* titleRectangle, std::vector<Image*> borders,
                   Image* glowEffect);
    void SetText(nimbrel::Text* text);
    void SetTextColors(Color inactive, Color active);
    void SetTitleRectangleColors(Color inactive, Color active);
    void SetDurations(float hoverAlpha, float clickAnimation);
    void SetClickEffectCurve(AnimationCurve curve) { _animationCurveClickEffectScale = std::move(curve); }

    Image* ScenePreviewImage() const;
    Image* TitleRectangleImage() const;
    Image* GlowEffectImage() const;
    const std::vector<Ref<Image>>& BorderImages() const { return _imageBorders; }
    nimbrel::Text* Text() const;

    void Awake() override;
    void OnDisable() override;

protected:
    Routine HoverAlphaRoutine();
    Routine ClickEffectRoutine();
    void PlayUIAudio(const std::shared_ptr<AudioClip>& clip);
    void SetTitleRectangleColor(Color color);

    std::shared_ptr<AudioClip> _audioClipHoverBegin;
    std::shared_ptr<AudioClip> _audioClipClick;
    Ref<Image> _imageScenePreview;
    Ref<Image> _imageTitleRectangle;
    std::vector<Ref<Image>> _imageBorders;
    Ref<Image> _imageGlowEffect;
    Ref<nimbrel::Text> _text;
    float _durationHoverAlpha = 0.2f;
    Color _colorTextInactive = Color::White();
    Color _colorTextActive = Color::White();
    Color _colorTitleRectangleInactive = Color::White();
    Color _colorTitleRectangleActive = Color::White();
    float _clickAnimationDuration = 0.25f;
    AnimationCurve _animationCurveClickEffectScale;
    RoutineHandle _hoverRoutine;
    RoutineHandle _clickRoutine;
};

}  // namespace nimbrel
