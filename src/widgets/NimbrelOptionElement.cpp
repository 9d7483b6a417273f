/*
 * Swaps a row between its resting and its highlighted look. HoverBegin starts a fade that first
 * colours the title, hides the resting picture and enables the active one, then raises the active
 * picture's alpha; HoverEnd puts everything back through ResetToInitialValue. _hoverRoutine tells
 * whether a fade is under way and is emptied when the fade ends, is stopped or the row is
 * disabled.
 */
#include "widgets/NimbrelOptionElement.h"

#include "core/AudioManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/TimedAnimation.h"

namespace nimbrel {

NimbrelOptionElement::NimbrelOptionElement()
    : _colorVisible{1, 1, 1, FULL_ALPHA}, _colorInvisible{1, 1, 1, INVISIBLE_ALPHA} {}

void NimbrelOptionElement::OnDisable() {
    _hoverRoutine.Reset();
}

void NimbrelOptionElement::HoverBegin() {
    StopHoverAnimation();
    _hoverRoutine = StartRoutine(HoverRoutine());
    // Rows also live where no sound service runs; the highlight then works silently.
    if (_audioClipHoverBegin)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIAudio(_audioClipHoverBegin);
    OnHoverBegin.Invoke(this);
}

void NimbrelOptionElement::HoverEnd() {
    ResetToInitialValue();
    OnHoverEnd.Invoke(this);
}

void NimbrelOptionElement::Click() {
    // Only clicks are ignored on a disabled row; the hover methods make no such check.
    if (!IsActiveAndEnabled()) return;
    OnClick.Invoke(this);
}

void NimbrelOptionElement::ResetToInitialValue() {
    if (nimbrel::Text* title = _text.Get()) title->SetColor(_colorTextInactive);
    if (Image* inactive = _imageInactive.Get()) inactive->SetColor(_colorVisible);
    // The picture may be switched off with a half-faded alpha; the next fade does not mind, as it
    // computes its colour from two fixed end colours and not from the one it finds.
    if (Image* active = _imageActive.Get()) active->SetEnabled(false);
    StopHoverAnimation();
}

void NimbrelOptionElement::StopHoverAnimation() {
    // HoverBegin comes through here first, so two fades never drive the same picture.
    if (_hoverRoutine) StopRoutine(_hoverRoutine);
    _hoverRoutine.Reset();
}

Routine NimbrelOptionElement::HoverRoutine() {
    return TimedAnimation(
        _hoverAnimationTransitionDuration,
        [this]() -> AnimationStep {
            if (nimbrel::Text* title = _text.Get()) title->SetColor(_colorTextActive);
            if (Image* inactive = _imageInactive.Get()) inactive->SetColor(_colorInvisible);
            if (Image* active = _imageActive.Get()) active->SetEnabled(true);
            // Both end colours are white, so only the alpha moves: at t = 0.5 it is 0.001 + 0.999
            // * 0.5, about 0.5.
            return [this](float t) {
                if (Image* active = _imageActive.Get())
                    active->SetColor(Color::Lerp(_colorInvisible, _colorVisible, t));
            };
        },
        [this] { _hoverRoutine.Reset(); });
}

void NimbrelOptionElement::SetImages(Image* active, Image* inactive) {
    _imageActive = active;
    _imageInactive = inactive;
}
void NimbrelOptionElement::SetTextColors(Color inactive, Color active) {
    _colorTextInactive = inactive;
    _colorTextActive = active;
}
Image* NimbrelOptionElement::ActiveImage() const {
    return _imageActive.Get();
}
Image* NimbrelOptionElement::InactiveImage() const {
    return _imageInactive.Get();
}

void NimbrelOptionElement::SetText(nimbrel::Text* text) {
    _text = text;
}

}  // namespace nimbrel
