#pragma once
// The highlight of one settings row and the widget the keyboard focus lands on. Hovering (by the focus or by
// code, never by the pointer) fades the highlight picture in over the resting one and gives the title its
// active colour; the row listens to the hover events and recolours its own parts with ColorTextActive and
// ColorTextInactive. A second hover restarts the fade. A click only reports itself.
#include <memory>

#include "engine/render/Color.h"
#include "engine/ui/EventSystem.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel {

class AudioClip;
class Image;
class Text;

class NimbrelOptionElement : public NimbrelUIBase, public IPointerEnterHandler, public IPointerExitHandler {
public:
    static constexpr float INVISIBLE_ALPHA = 0.001f;
    static constexpr float FULL_ALPHA = 1.0f;

    NimbrelOptionElement();

    void HoverBegin() override;
    void HoverEnd() override;
    void Click() override;

    // A row is highlighted only through HoverBegin and HoverEnd, so the pointer alone changes nothing.
    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}

    void ResetToInitialValue();
    // Stops a running fade and leaves the look where it is.
    void StopHoverAnimation();

    Color ColorTextInactive() const { return _colorTextInactive; }
    Color ColorTextActive() const { return _colorTextActive; }
    bool IsHoverAnimating() const { return _hoverRoutine.IsRunning(); }

    // Scene wiring.
    void SetAudioClipHoverBegin(std::shared_ptr<AudioClip> clip) { _audioClipHoverBegin = std::move(clip); }
    void SetImages(Image* active, Image* inactive);
    void SetText(nimbrel::Text* text);
    void SetTextColors(Color inactive, Color active);
    void SetHoverAnimationTransitionDuration(float seconds) { _hoverAnimationTransitionDuration = seconds; }

    Image* ActiveImage() const;
    Image* InactiveImage() const;

    void OnDisable() override;

private:
    Routine HoverRoutine();

    std::shared_ptr<AudioClip> _audioClipHoverBegin;
    Ref<Image> _imageActive;
    Ref<Image> _imageInactive;
    Ref<nimbrel::Text> _text;
    float _hoverAnimationTransitionDuration = 0.2f;
    Color _colorTextInactive = Color::White();
    Color _colorTextActive = Color::White();
    RoutineHandle _hoverRoutine;
    Color _colorVisible;
    Color _colorInvisible;
};

}  // namespace nimbrel
