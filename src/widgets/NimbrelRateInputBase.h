#pragma once
// What a rate row's number field does, on the desktop and on touch alike: it reports every text change and
// its focus, and an edit left empty takes the default value, which counts as a change.
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;
class InputField;

class NimbrelRateInputBase : public Component {
public:
    Event<const std::string&> OnInputChanged;
    Event<> OnFocusGain;
    Event<> OnFocusLost;

    void Select();
    void Deselect();

    bool IsFocused() const { return _isFocused; }

    // Scene wiring.
    void SetParts(nimbrel::InputField* field, Image* underbar);
    void SetColors(Color focused, Color unfocused);
    void SetDefaultValue(std::string value) { _defaultValue = std::move(value); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    NimbrelRateInputBase() = default;
    Ref<nimbrel::InputField> _inputField;

private:
    void Listen(bool listen);
    void OnTextChanged(const std::string& text);
    void OnSelected(const std::string& text);
    void OnDeselected(const std::string& text);
    void SetFocus(bool focused);

    Ref<Image> _imageUnderbar;
    Color _colorFocused = Color::White();
    Color _colorUnfocused = Color::White();
    std::string _defaultValue = "1.92";
    bool _isFocused = false;
    Ref<nimbrel::InputField> _listenedField;
    bool _listening = false;
};

}  // namespace nimbrel
