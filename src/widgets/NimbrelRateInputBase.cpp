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
    nimbrel::InputField* field = _inputField.Get();
    if (!field || listen == _listening) return;
    if (listen) {
        field->OnValueChanged.Add(this, &NimbrelRateInputBase::OnTextChanged);
        field->OnSelected.Add(this, &NimbrelRateInputBase::OnSelected);
        field->OnDeselected.Add(this, &NimbrelRateInputBase::OnDeselected);
    } else {
        field->OnValueChanged.Remove(this, &NimbrelRateInputBase::OnTextChanged);
        field->OnSelected.Remove(this, &NimbrelRateInputBase::OnSelected);
        field->OnDeselected.Remove(this, &NimbrelRateInputBase::OnDeselected);
    }
    _listening = listen;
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
    _isFocused = focused;
    if (Image* underbar = _imageUnderbar.Get()) underbar->SetColor(focused ? _colorFocused : _colorUnfocused);
    if (focused) {
        OnFocusGain.Invoke();
    } else {
        OnFocusLost.Invoke();
    }
}

}  // namespace nimbrel
