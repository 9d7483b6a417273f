/*
 * Paints one graphic in the colour of the latest hover or click. The base class picks the colour
 * and raises the event, and ApplyColor in each subclass passes the colour to its image or text, if
 * one is set.
 */
#include "widgets/NimbrelMIconButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void NimbrelColorSwapButton::Awake() {
    ApplyColor(_inactiveColor);
}

void NimbrelColorSwapButton::HoverBegin() {
    ApplyColor(_hoverColor);
    OnHoverBegin.Invoke(this);
}

void NimbrelColorSwapButton::HoverEnd() {
    ApplyColor(_inactiveColor);
    OnHoverEnd.Invoke(this);
}

void NimbrelColorSwapButton::Click() {
    if (!IsActiveAndEnabled()) return;
    // The colour goes on before the event, so a listener that paints the button itself has the
    // last word.
    ApplyColor(_activeColor);
    OnClick.Invoke(this);
}

void NimbrelColorSwapButton::SetColors(Color inactive, Color active, Color hover) {
    // Nothing is repainted here; new colours show at the next hover or click.
    _inactiveColor = inactive;
    _activeColor = active;
    _hoverColor = hover;
}

void NimbrelMIconButton::SetImage(Image* image) {
    _image = image;
}
Image* NimbrelMIconButton::GetImage() const {
    return _image.Get();
}
void NimbrelMIconButton::ApplyColor(Color color) {
    if (Image* image = _image.Get()) image->SetColor(color);
}

void NimbrelMReturnButton::SetText(Text* text) {
    _text = text;
}
Text* NimbrelMReturnButton::GetText() const {
    return _text.Get();
}
void NimbrelMReturnButton::ApplyColor(Color color) {
    if (Text* text = _text.Get()) text->SetColor(color);
}

}  // namespace nimbrel
