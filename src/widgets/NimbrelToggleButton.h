#pragma once
// One tab of a tab strip. Exactly one tab of a strip is on; hovering a tab that is off shows its hover bar
// with a sound, clicking it turns it on (label in the active colour, click sound) and reports it. A tab that
// follows its label's size takes the label's new size after a language change.
#include <memory>

#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace nimbrel {

class AudioClip;
class Image;
class RectTransform;
class Text;

class NimbrelToggleButton : public Component,
                            public IPointerEnterHandler,
                            public IPointerExitHandler,
                            public IPointerClickHandler {
public:
    // The tab has just been turned on.
    Event<NimbrelToggleButton*> OnClicked;

    void HoverBegin();
    void HoverEnd();
    void Click();
    void Initialize();
    void ChangeToggle();
    void ResizeRectSize();

    bool Toggled() const { return _toggled; }
    bool HoverBarShown() const;
    nimbrel::Text* Text() const;

    void OnPointerEnter(PointerEventData&) override { HoverBegin(); }
    void OnPointerExit(PointerEventData&) override { HoverEnd(); }
    void OnPointerClick(PointerEventData&) override { Click(); }

    // Scene wiring.
    void SetParts(nimbrel::Text* text, Image* hoverBar);
    void SetColors(Color active, Color inactive);
    void SetAudioClips(std::shared_ptr<AudioClip> beginHover, std::shared_ptr<AudioClip> click);
    void SetInheritTextSize(bool inherit) { _inheritTextSize = inherit; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const std::shared_ptr<AudioClip>& clip);
    void SetLabelColor(Color color);
    void ShowHoverBar(bool shown);
    void CopyLabelSize();
    Routine ResizeRoutine();

    std::shared_ptr<AudioClip> _audioClipBeginHover;
    std::shared_ptr<AudioClip> _audioClipClick;
    Ref<nimbrel::Text> _text;
    Ref<Image> _imageHoverBar;
    Color _colorActive = Color::White();
    Color _colorInactive = Color::White();
    bool _inheritTextSize = false;
    bool _toggled = false;
    Ref<RectTransform> _rectTransform;
};

}  // namespace nimbrel
