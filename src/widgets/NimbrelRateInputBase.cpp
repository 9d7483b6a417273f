/*
 * Turns the raw events of an input field into text and focus reports and tints the underbar to
 * match. Enabling hooks the three field events and disabling unhooks them, both through Listen.
 * The focus state follows the field's select and deselect events, so Select and Deselect only ask
 * the field and do not set _isFocused themselves.
 */
#include "widgets/NimbrelRateInputBase.h"

#include <algorithm>

#include "engine/platform/PilotLocale.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace nimbrel {

void NimbrelRateInputBase::SetParts(nimbrel::InputField* field, Image* underbar) {
    _inputField = field;
    _imageUnderbar = underbar;
}
void NimbrelRateInputBase::SetColors(Color focused, Color unfocused) {
    _colorFocused = focused;
    _colorUnfocused = unfocused;
}

void NimbrelRateInputBase::OnEnable() {
    Listen(true);
}
void NimbrelRateInputBase::OnDisable() {
    Listen(false);
}

void NimbrelRateInputBase::Listen(bool listen) {
    if (listen == _listening) return;
    // The field listened to is the one let go, even if another was set since.
    if (listen) _listenedField = _inputField;
    nimbrel::InputField* field = _listenedField.Get();
    if (field) {
        field->OnValueChanged.Hook(this, &NimbrelRateInputBase::OnTextChanged, listen);
        field->OnSelected.Hook(this, &NimbrelRateInputBase::OnSelected, listen);
        field->OnDeselected.Hook(this, &NimbrelRateInputBase::OnDeselected, listen);
    }
    // Enabling with no field set leaves this false, so a later enable tries again instead of
    // returning at the first check.
    _listening = listen && field;
    if (!_listening) _listenedField.Reset();
}

void NimbrelRateInputBase::Select() {
    if (nimbrel::InputField* field = _inputField.Get()) field->Select();
}

void NimbrelRateInputBase::Deselect() {
    if (nimbrel::InputField* field = _inputField.Get()) field->Deselect();
}

void NimbrelRateInputBase::OnTextChanged(const std::string& text) {
    OnInputChanged.Invoke(text);
}

void NimbrelRateInputBase::OnSelected(const std::string&) {
    SetFocus(true);
}

void NimbrelRateInputBase::OnDeselected(const std::string& text) {
    // The default goes in before SetFocus(false), so the text is set by the time OnFocusLost goes
    // out. With ',' as the separator, "1.92" is shown as "1,92".
    if (text.empty())
        if (nimbrel::InputField* field = _inputField.Get()) {
            // The default is written with '.'; the field shows and reads the pilot's separator.
            std::string shown = _defaultValue;
            std::replace(shown.begin(), shown.end(), '.', PilotLocale::DecimalSeparator());
            field->SetText(shown);
        }
    SetFocus(false);
}

void NimbrelRateInputBase::SetFocus(bool focused) {
    // Stored before the events go out, so a handler that asks IsFocused gets the new state.
    _isFocused = focused;
    if (Image* underbar = _imageUnderbar.Get()) underbar->SetColor(focused ? _colorFocused : _colorUnfocused);
    if (focused) {
        OnFocusGain.Invoke();
    } else {
        OnFocusLost.Invoke();
    }
}

}  // namespace nimbrel
