#include "widgets/NimbrelRateInput.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace nimbrel {

void NimbrelRateInput::SetParts(nimbrel::InputField* field, Image* underbar) {
    _inputField = field;
    _imageUnderbar = underbar;
}
void NimbrelRateInput::SetColors(Color focused, Color unfocused) {
    _colorFocused = focused;
    _colorUnfocused = unfocused;
}
nimbrel::InputField* NimbrelRateInput::InputField() const {
    return _inputField.Get();
}

void NimbrelRateInput::OnEnable() {
    Listen(true);
}
void NimbrelRateInput::OnDisable() {
    Listen(false);
}

void NimbrelRateInput::Listen(bool listen) {
    nimbrel::InputField* field = _inputField.Get();
    if (!field || listen == _listening) return;
    if (listen) {
        field->OnValueChanged.Add(this, &NimbrelRateInput::OnTextChanged);
        field->OnSelected.Add(this, &NimbrelRateInput::OnSelected);
        field->OnDeselected.Add(this, &NimbrelRateInput::OnDeselected);
    } else {
        field->OnValueChanged.Remove(this, &NimbrelRateInput::OnTextChanged);
        field->OnSelected.Remove(this, &NimbrelRateInput::OnSelected);
        field->OnDeselected.Remove(this, &NimbrelRateInput::OnDeselected);
    }
    _listening = listen;
}

void NimbrelRateInput::FillWithData(const std::string& value) {
    if (nimbrel::InputField* field = _inputField.Get()) field->SetTextWithoutNotify(value);
}

void NimbrelRateInput::Select() {
    if (nimbrel::InputField* field = _inputField.Get()) field->Select();
}

void NimbrelRateInput::Deselect() {
    if (nimbrel::InputField* field = _inputField.Get()) field->Deselect();
}

void NimbrelRateInput::OnTextChanged(const std::string& text) {
    OnInputChanged.Invoke(text);
}

void NimbrelRateInput::OnSelected(const std::string&) {
    SetFocus(true);
}

void NimbrelRateInput::OnDeselected(const std::string& text) {
    if (text.empty())
        if (nimbrel::InputField* field = _inputField.Get()) field->SetText(_defaultValue);
    SetFocus(false);
}

void NimbrelRateInput::SetFocus(bool focused) {
    _isFocused = focused;
    if (Image* underbar = _imageUnderbar.Get()) underbar->SetColor(focused ? _colorFocused : _colorUnfocused);
    if (focused) {
        OnFocusGain.Invoke();
    } else {
        OnFocusLost.Invoke();
    }
}

}  // namespace nimbrel
