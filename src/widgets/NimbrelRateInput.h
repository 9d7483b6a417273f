#pragma once
// One number field of a rate row. Reports every text change and its focus; an edit left empty takes the
// default value, which counts as a change.
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;
class InputField;

class NimbrelRateInput : public Component {
public:
    Event<const std::string&> OnInputChanged;
    Event<> OnFocusGain;
    Event<> OnFocusLost;

    // Shows the text without reporting it and without touching the focus.
    void FillWithData(const std::string& value);
    void Select();
    void Deselect();

    nimbrel::InputField* InputField() const;
    bool IsFocused() const { return _isFocused; }

    // Scene wiring.
    void SetParts(nimbrel::InputField* field, Image* underbar);
    void SetColors(Color focused, Color unfocused);
    void SetDefaultValue(std::string value) { _defaultValue = std::move(value); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool listen);
    void OnTextChanged(const std::string& text);
    void OnSelected(const std::string& text);
    void OnDeselected(const std::string& text);
    void SetFocus(bool focused);

    Ref<nimbrel::InputField> _inputField;
    Ref<Image> _imageUnderbar;
    Color _colorFocused = Color::White();
    Color _colorUnfocused = Color::White();
    std::string _defaultValue = "1.92";
    bool _isFocused = false;
    bool _listening = false;
};

}  // namespace nimbrel
