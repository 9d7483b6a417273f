/*
 * Keeps a value in two forms, a position on the bar and a number between two end values, and
 * converts between them. FillWithData sets the range and both forms without raising
 * OnSliderValueChanged. Later changes come from the bar or a key step and pass through
 * OnValueChanged, which either undoes them or hands them to Accept to be stored, shown and
 * reported. The hover handlers colour the row and also set _hovered, which OnValueChanged reads,
 * so the hover hooks decide whether input counts.
 */
#include "widgets/NimbrelSliderElement.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/platform/PilotLocale.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/CustomSlider.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/OptionHoverWiring.h"

namespace nimbrel {

void NimbrelSliderElement::SetParts(CustomSlider* slider, Image* arrowLeft, Image* arrowRight, Image* handle,
                                    Image* path) {
    _slider = slider;
    _imageArrowLeft = arrowLeft;
    _imageArrowRight = arrowRight;
    _imageSliderHandle = handle;
    _imageSliderPath = path;
}
void NimbrelSliderElement::SetTexts(Text* leftEnd, Text* rightEnd, Text* current) {
    _textLeftEndValue = leftEnd;
    _textRightEndValue = rightEnd;
    _textCurrentValueSlider = current;
}
void NimbrelSliderElement::SetFormat(std::string valueExtension, std::string currentValueFormat) {
    _valueExtension = std::move(valueExtension);
    _decimalFloatingPointCurrentValue = std::move(currentValueFormat);
}
void NimbrelSliderElement::SetHoverColors(Color arrow, Color sliderPath) {
    _colorArrowHover = arrow;
    _colorSliderPathHover = sliderPath;
}

CustomSlider* NimbrelSliderElement::Slider() const {
    return _slider.Get();
}

NimbrelOptionElement* NimbrelSliderElement::OptionElement() {
    // Looked up on first use and then kept; as long as none is found, each call searches again.
    if (!_nimbrelOptionElement) _nimbrelOptionElement = GetComponent<NimbrelOptionElement>();
    return _nimbrelOptionElement.Get();
}

void NimbrelSliderElement::OnEnable() {
    // OnHoverEnd paints these two colours back, so they are read before the hover hooks go in.
    if (Image* handle = _imageSliderHandle.Get()) _colorInitialSliderHandle = handle->GetColor();
    if (Image* path = _imageSliderPath.Get()) _colorInitialSliderPath = path->GetColor();
    Subscribe(true);
}

void NimbrelSliderElement::OnDisable() {
    Subscribe(false);
}

void NimbrelSliderElement::Subscribe(bool subscribe) {
    // The row is found once and kept, so the one hooked is the one let go.
    NimbrelOptionElement* option = subscribe ? OptionElement() : _nimbrelOptionElement.Get();
    HookOptionHover(option, this, &NimbrelSliderElement::OnHoverBegin, &NimbrelSliderElement::OnHoverEnd,
                    subscribe);
    ListenToSlider(subscribe);
}

void NimbrelSliderElement::ListenToSlider(bool listen) {
    CustomSlider* slider = _slider.Get();
    if (!slider) return;
    // Added under the row's own key, so the virtual handler of the actual row type runs.
    if (listen && !_listening) slider->OnValueChanged.Add(this, [this](float v) { OnValueChanged(v); });
    if (!listen && _listening) slider->OnValueChanged.Remove(this);
    // The remembered state keeps repeated calls from adding the handler twice.
    _listening = listen;
}

float NimbrelSliderElement::Normalize(float value) const {
    // The signed range lets the ends run either way: from 0 to 80 a value of 20 gives 20 / 80 =
    // 0.25, from 80 to 0 it gives -60 / -80 = 0.75. The result is not clamped, so 100 on the range
    // 0 to 80 gives 1.25.
    const float range = _rightEndValue - _leftEndValue;
    return range != 0 ? (value - _leftEndValue) / range : 0.0f;
}

void NimbrelSliderElement::FillWithData(float leftValue, float rightValue, float currentValue) {
    // The bar is let go before its value is set, since a change arriving in OnValueChanged would
    // be undone on an idle row and reported on a hovered one.
    ListenToSlider(false);
    _leftEndValue = leftValue;
    _rightEndValue = rightValue;
    if (leftValue == rightValue && !_warnedAboutRange) {
        _warnedAboutRange = true;
        Log::Error(Str("NimbrelSliderElement :: FillWithData :: '", GetGameObject()->Name(),
                       "' has both ends at ", leftValue, "; it shows the left end"));
    }
    const float normalized = Normalize(currentValue);
    if (CustomSlider* slider = _slider.Get()) slider->SetValue(normalized);
    if (Text* left = _textLeftEndValue.Get())
        left->SetText(FormatNumber(leftValue, "F1", PilotLocale::DecimalSeparator()) + _valueExtension);
    if (Text* right = _textRightEndValue.Get())
        right->SetText(FormatNumber(rightValue, "F1", PilotLocale::DecimalSeparator()) + _valueExtension);
    if (Text* current = _textCurrentValueSlider.Get())
        current->SetText(
            FormatNumber(currentValue, _decimalFloatingPointCurrentValue, PilotLocale::DecimalSeparator()));
    _currentSliderValueNormalized = normalized;
    _currentSliderValue = currentValue;
    // A row that is not enabled stays unhooked here, and OnEnable hooks the bar later.
    if (IsActiveAndEnabled()) ListenToSlider(true);
}

void NimbrelSliderElement::SimulateLeftClick() {
    // One step is 1 / 20 = 0.05 of the bar, so 0.5 becomes 0.45, which is 36 on a range of 0 to
    // 80. Clamp01 makes the step stop at the end of the bar instead of wrapping.
    const float n = Mathf::Clamp01(_currentSliderValueNormalized - 1.0f / NUMBER_OF_SEGMENTS_IN_SLIDER);
    if (CustomSlider* slider = _slider.Get()) slider->SetValue(n);
    OnValueChanged(n);
}

void NimbrelSliderElement::SimulateRightClick() {
    const float n = Mathf::Clamp01(_currentSliderValueNormalized + 1.0f / NUMBER_OF_SEGMENTS_IN_SLIDER);
    if (CustomSlider* slider = _slider.Get()) slider->SetValue(n);
    // A key step passes the same check as a drag: on a row that is neither hovered nor pressed,
    // the bar is put back to the stored position.
    OnValueChanged(n);
}

void NimbrelSliderElement::OnValueChanged(float newValue) {
    CustomSlider* slider = _slider.Get();
    // Either condition is enough, so a drag goes on after the pointer has left the row, as long as
    // the bar is still pressed.
    if (!_hovered && !(slider && slider->IsInteractedWith())) {
        // A change that reaches a row nobody is working with is undone.
        if (slider) slider->SetValue(_currentSliderValueNormalized);
        return;
    }
    Accept(newValue);
}

void NimbrelSliderElement::Accept(float newValue) {
    // Only the range value is clamped: with ends 0 and 80, an input of 1.2 stores 80 here but
    // keeps 1.2 as the position. With equal ends the result is the left end.
    _currentSliderValue = _leftEndValue + Mathf::Clamp01(newValue) * (_rightEndValue - _leftEndValue);
    _currentSliderValueNormalized = newValue;
    if (Text* current = _textCurrentValueSlider.Get())
        current->SetText(FormatNumber(_currentSliderValue, _decimalFloatingPointCurrentValue,
                                      PilotLocale::DecimalSeparator()));
    // Raised last, so handlers that read CurrentValue get the new value.
    OnSliderValueChanged.Invoke(_currentSliderValueNormalized, _currentSliderValue);
}

void NimbrelSliderElement::SetColor(Image* image, Color color) {
    if (image) image->SetColor(color);
}
void NimbrelSliderElement::SetColor(Text* text, Color color) {
    if (text) text->SetColor(color);
}

void NimbrelSliderElement::OnHoverBegin(NimbrelUIBase*) {
    _hovered = true;
    NimbrelOptionElement* option = OptionElement();
    const Color active = option ? option->ColorTextActive() : Color::White();
    Paint(active, _colorArrowHover, _colorArrowHover, _colorSliderPathHover);
}

void NimbrelSliderElement::OnHoverEnd(NimbrelUIBase*) {
    _hovered = false;
    NimbrelOptionElement* option = OptionElement();
    const Color inactive = option ? option->ColorTextInactive() : Color::White();
    // The arrows take the inactive text colour, while the handle and the path go back to the
    // colours read in OnEnable.
    Paint(inactive, inactive, _colorInitialSliderHandle, _colorInitialSliderPath);
}

void NimbrelSliderElement::Paint(Color endValues, Color arrows, Color handle, Color path) {
    SetColor(_textLeftEndValue.Get(), endValues);
    SetColor(_textRightEndValue.Get(), endValues);
    SetColor(_imageArrowLeft.Get(), arrows);
    SetColor(_imageArrowRight.Get(), arrows);
    SetColor(_imageSliderHandle.Get(), handle);
    SetColor(_imageSliderPath.Get(), path);
}

}  // namespace nimbrel
