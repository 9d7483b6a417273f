/*
 * Keeps an edited UTF-8 string with a byte-offset caret, and mirrors it into a text component and
 * a placeholder. Typed text is filtered one character at a time, and typing, erasing and the
 * setters all store their result through Apply, which enforces the length limit, refreshes the
 * display and raises the change event. Focus is owned by the event system: Select and Deselect
 * only ask it to change the selection, and OnSelect and OnDeselect update the field's own state.
 * While focused, LateUpdate places the caret each time it runs.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {
// Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of a character. In "aé", three
// bytes long, offset 3 goes to 1, not 2.
size_t PreviousBoundary(const std::string& s, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && (static_cast<uint8_t>(s[at]) & 0xC0) == 0x80) --at;
    return at;
}
size_t NextBoundary(const std::string& s, size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && (static_cast<uint8_t>(s[at]) & 0xC0) == 0x80) ++at;
    return at;
}
// Each character has exactly one byte that is not a continuation byte, so counting those counts
// characters.
int CodepointCount(const std::string& s) {
    int n = 0;
    for (char c : s) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
// Converts the byte caret to the character index that the text layout is asked for.
int CodepointIndex(const std::string& s, size_t byteOffset) {
    int n = 0;
    for (size_t i = 0; i < byteOffset && i < s.size(); ++i)
        n += (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
}  // namespace

void InputField::SetTextComponent(Text* text) {
    _text = text;
    Refresh();
}

void InputField::SetText(std::string text) {
    Apply(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Apply(std::move(text), false);
}

void InputField::Apply(std::string text, bool notify) {
    if (_characterLimit > 0 && CodepointCount(text) > _characterLimit) {
        // Cuts on a character boundary: with a limit of 2, "aéb" moves the cut from 0 to 1 to 3,
        // leaving "aé".
        size_t cut = 0;
        for (int n = 0; n < _characterLimit; ++n) cut = NextBoundary(text, cut);
        text.resize(cut);
    }
    // Compared before the move, since the old value is gone afterwards. The display is refreshed
    // even when nothing changed.
    bool changed = text != _value;
    _value = std::move(text);
    if (_caret > _value.size()) _caret = _value.size();
    Refresh();
    if (changed && notify) OnValueChanged.Invoke(_value);
}

void InputField::Refresh() {
    if (Text* t = _text.Get()) t->SetText(_value);
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_value.empty());
}

// Control characters are refused for every content type. The checks read _value, so a caller must
// have the text being extended in place there.
bool InputField::Accepts(uint32_t cp, size_t at) const {
    if (cp < 0x20 || cp == 0x7F) return false;
    switch (_contentType) {
        case ContentType::STANDARD:
            return true;
        case ContentType::INTEGER_NUMBER:
            if (cp >= '0' && cp <= '9') return true;
            return cp == '-' && at == 0 && _value.find('-') == std::string::npos;
        case ContentType::DECIMAL_NUMBER:
            if (cp >= '0' && cp <= '9') return true;
            if (cp == '-') return at == 0 && _value.find('-') == std::string::npos;
            // One decimal separator, whichever the device writes.
            if (cp == '.' || cp == ',') return _value.find_first_of(".,") == std::string::npos;
            return false;
    }
    return false;
}

// Builds the result in a copy and applies it once, so a burst of several characters raises one
// change event. A refused character is skipped and the rest still tried, while reaching the limit
// ends the loop.
void InputField::OnTextInput(std::string_view utf8) {
    if (!_focused || !_interactable) return;
    std::string input(utf8);
    std::string next = _value;
    size_t caret = _caret;
    for (size_t i = 0; i < input.size();) {
        size_t start = i;
        uint32_t cp = DecodeUtf8(input, i);
        if (_characterLimit > 0 && CodepointCount(next) >= _characterLimit) break;
        // Validate against the text as it grows, so "--" or "1.2.3" are refused character by character.
        std::swap(next, _value);
        bool ok = Accepts(cp, caret);
        std::swap(next, _value);
        if (!ok) continue;
        next.insert(caret, input, start, i - start);
        caret += i - start;
    }
    if (next == _value) return;
    // The caret moves before Apply so that listeners of the change see it match the new text.
    _caret = caret;
    Apply(std::move(next), true);
}

void InputField::OnTextKey(TextKey key) {
    if (!_focused) return;
    switch (key) {
        case TextKey::BACKSPACE:
            if (_interactable && _caret > 0) {
                size_t from = PreviousBoundary(_value, _caret);
                std::string next = _value;
                next.erase(from, _caret - from);
                _caret = from;
                Apply(std::move(next), true);
            }
            break;
        case TextKey::DELETE:
            if (_interactable && _caret < _value.size()) {
                std::string next = _value;
                // The caret stays put, as the following text moves up to it.
                next.erase(_caret, NextBoundary(_value, _caret) - _caret);
                Apply(std::move(next), true);
            }
            break;
        case TextKey::LEFT:
            _caret = PreviousBoundary(_value, _caret);
            break;
        case TextKey::RIGHT:
            _caret = NextBoundary(_value, _caret);
            break;
        case TextKey::HOME:
            _caret = 0;
            break;
        case TextKey::END:
            _caret = _value.size();
            break;
        case TextKey::SUBMIT:
        case TextKey::CANCEL:
            // Both keys keep the text as typed; CANCEL does not bring back an earlier value.
            Deselect();
            break;
    }
    // Restarts the blink, so the caret shows right after a key.
    _focusTime = Time::Elapsed();
}

void InputField::OnPointerDown(PointerEventData& data) {
    if (!_interactable || data.Button != PointerButton::LEFT) return;
    EventSystem::Current().SetSelectedGameObject(GetGameObject());
}

void InputField::Select() {
    EventSystem& events = EventSystem::Current();
    if (events.CurrentSelectedGameObject() == GetGameObject()) return;
    events.SetSelectedGameObject(GetGameObject());
}

void InputField::Deselect() {
    EventSystem& events = EventSystem::Current();
    // Another object's selection is left alone.
    if (events.CurrentSelectedGameObject() == GetGameObject()) events.SetSelectedGameObject(nullptr);
}

void InputField::OnSelect() {
    if (_focused) return;
    _focused = true;
    _caret = _value.size();
    _focusTime = Time::Elapsed();
    OnSelected.Invoke(_value);
}

void InputField::OnDeselect() {
    if (!_focused) return;
    _focused = false;
    if (Image* caret = _caretImage.Get()) caret->SetEnabled(false);
    // Copied so that both events report the same text even if a listener of the first changes the
    // field.
    std::string value = _value;
    OnEndEdit.Invoke(value);
    OnDeselected.Invoke(value);
}

void InputField::OnDisable() {
    // A hidden field cannot keep the keyboard.
    Deselect();
    if (Image* caret = _caretImage.Get()) caret->SetEnabled(false);
}

// Creates the caret image on first use as a child of the text, and again if the reference has
// become null.
void InputField::PlaceCaret() {
    Text* text = _text.Get();
    if (!text) return;
    Image* caret = _caretImage.Get();
    if (!caret) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Caret", text->GetTransform());
        caret = go->AddComponent<Image>();
        // Otherwise the caret could take pointer hits meant for what lies under it.
        caret->SetRaycastTarget(false);
        caret->SetColor(text->GetColor());
        _caretImage = caret;
    }
    const TextLayout& layout = text->Layout();
    Vector2 at = layout.CaretPosition(CodepointIndex(_value, _caret));
    // Without a font, size 20 gives a caret 24 high whose bottom lies 4 below the layout's caret
    // point.
    float height = text->FontSize() * (text->GetFont() ? text->GetFont()->LineHeight() : 1.2f);
    float descent = text->FontSize() * (text->GetFont() ? -text->GetFont()->Descender() : 0.2f);
    auto* rect = dynamic_cast<RectTransform*>(caret->GetTransform());
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({CARET_WIDTH, height});
    // The text's rect-local coordinates are relative to its pivot; the caret's anchor is the text rect's
    // centre.
    Rect r = text->GetRectTransform()->GetRect();
    rect->SetAnchoredPosition({at.x - r.Center().x, at.y - descent - r.Center().y});
    // Shown for the first 0.53 s of each 1.06 s: hidden 0.6 s after the last restart, visible
    // again at 1.1 s.
    bool visible = std::fmod(Time::Elapsed() - _focusTime, 2 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
    caret->SetEnabled(visible);
}

void InputField::LateUpdate() {
    if (_focused) PlaceCaret();
}

}  // namespace nimbrel
