/*
 * Keeps the on/off state of one tab and makes its label colour, hover bar and sounds follow it.
 * Hover and click act only while the tab is off. Click turns it on and raises OnClicked; turning
 * it off again is left to the listener, through ChangeToggle. Separately, the tab can copy its
 * label's size at Start and after a language change.
 */
#include "widgets/NimbrelToggleButton.h"

#include "core/AudioManager.h"
#include "engine/platform/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void NimbrelToggleButton::SetParts(nimbrel::Text* text, Image* hoverBar) {
    _text = text;
    _imageHoverBar = hoverBar;
}
void NimbrelToggleButton::SetColors(Color active, Color inactive) {
    _colorActive = active;
    _colorInactive = inactive;
}
void NimbrelToggleButton::SetAudioClips(std::shared_ptr<AudioClip> beginHover,
                                        std::shared_ptr<AudioClip> click) {
    _audioClipBeginHover = std::move(beginHover);
    _audioClipClick = std::move(click);
}
// The type is qualified because inside the class the plain name Text means this method.
nimbrel::Text* NimbrelToggleButton::Text() const {
    return _text.Get();
}
bool NimbrelToggleButton::HoverBarShown() const {
    Image* bar = _imageHoverBar.Get();
    return bar && bar->Enabled();
}

void NimbrelToggleButton::Awake() {
    _rectTransform = GetGameObject()->GetTransformAs<RectTransform>();
}

void NimbrelToggleButton::Start() {
    ResizeRectSize();
}

void NimbrelToggleButton::OnEnable() {
    Localization::OnLanguageChanged.Add(this, &NimbrelToggleButton::ResizeRectSize);
}

void NimbrelToggleButton::OnDisable() {
    Localization::OnLanguageChanged.Remove(this, &NimbrelToggleButton::ResizeRectSize);
}

void NimbrelToggleButton::Play(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIAudio(clip);
}
void NimbrelToggleButton::SetLabelColor(Color color) {
    if (nimbrel::Text* text = _text.Get()) text->SetColor(color);
}
void NimbrelToggleButton::ShowHoverBar(bool shown) {
    if (Image* bar = _imageHoverBar.Get()) bar->SetEnabled(shown);
}

void NimbrelToggleButton::Initialize() {
    SetLabelColor(_colorInactive);
    _toggled = false;
    ShowHoverBar(false);
}

// Flips the state silently, with no sound and no event, so a strip can switch tabs without setting
// off OnClicked again.
void NimbrelToggleButton::ChangeToggle() {
    const bool wasOn = _toggled;
    _toggled = !_toggled;
    SetLabelColor(wasOn ? _colorInactive : _colorActive);
    ShowHoverBar(false);
}

void NimbrelToggleButton::HoverBegin() {
    if (_toggled) return;
    Play(_audioClipBeginHover);
    ShowHoverBar(true);
}

void NimbrelToggleButton::HoverEnd() {
    // Without this check the pointer leaving a tab that is on would give its label the inactive
    // colour.
    if (_toggled) return;
    SetLabelColor(_colorInactive);
    ShowHoverBar(false);
}

void NimbrelToggleButton::Click() {
    if (_toggled) return;
    ChangeToggle();
    SetLabelColor(_colorActive);
    Play(_audioClipClick);
    // Raised last, so listeners already see Toggled() as true.
    OnClicked.Invoke(this);
}

void NimbrelToggleButton::ResizeRectSize() {
    if (_inheritTextSize && IsActiveAndEnabled()) StartRoutine(ResizeRoutine());
}

void NimbrelToggleButton::CopyLabelSize() {
    nimbrel::Text* text = _text.Get();
    RectTransform* rect = _rectTransform.Get();
    if (!text || !rect) return;
    rect->SetSizeDelta(text->GetRectTransform()->SizeDelta());
}

// Copies the size twice, at least a frame apart: the second copy picks up a label size that
// changed after the first.
Routine NimbrelToggleButton::ResizeRoutine() {
    co_await NextFrame();
    CopyLabelSize();
    co_await WaitForEndOfFrame();
    co_await NextFrame();
    CopyLabelSize();
    co_await WaitForEndOfFrame();
}

}  // namespace nimbrel
