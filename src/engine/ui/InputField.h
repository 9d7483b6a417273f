#pragma once
// A one-line text field. Pointer down selects it (through the event system); while selected it takes keyboard
// text from the event system, shows a blinking caret, and reports every change. Deselecting it ends the edit.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace nimbrel {

class InputField : public Component,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    enum class ContentType { STANDARD, INTEGER_NUMBER, DECIMAL_NUMBER };
    static constexpr float CARET_BLINK_SECONDS = 0.53f;
    static constexpr float CARET_WIDTH = 2.0f;

    Text* TextComponent() const { return _text.Get(); }
    void SetTextComponent(Text* text);
    // Shown instead of the text while the field is empty.
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder) { _placeholder = placeholder; }

    const std::string& GetText() const { return _value; }
    // Raises OnValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Characters at most (0: no limit).
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit < 0 ? 0 : limit; }
    ContentType GetContentType() const { return _contentType; }
    void SetContentType(ContentType type) { _contentType = type; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }

    bool IsFocused() const { return _focused; }
    // Caret position as a byte offset into the text.
    size_t CaretPosition() const { return _caret; }
    // Selects or deselects the field through the event system, with the same notifications a pointer gives.
    void Select();
    void Deselect();

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;
    // The text at the moment the field gains or loses the focus.
    Event<const std::string&> OnSelected;
    Event<const std::string&> OnDeselected;

    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnTextKey(TextKey key) override;

private:
    bool Accepts(uint32_t codepoint, size_t at) const;
    void Apply(std::string text, bool notify);
    void Refresh();
    void PlaceCaret();

    Ref<Text> _text;
    Ref<Graphic> _placeholder;
    Ref<Image> _caretImage;
    std::string _value;
    size_t _caret = 0;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::STANDARD;
    bool _interactable = true;
    bool _focused = false;
    float _focusTime = 0;
};

}  // namespace nimbrel
