/*
 * Keeps the number fields and one DroneRates in step: FillWithData writes the numbers out,
 * OnInputChanged reads the fields back and raises OnRatesUpdated, and OnInputLeft restores the
 * texts from _lastGoodRates. The hover events of the NimbrelOptionElement on the same object drive
 * the rest: a hover selects a field and paints the row, and its end undoes both. All these events
 * are hooked only while the row is enabled.
 */
#include "widgets/NimbrelRateElement.h"

#include "engine/core/Format.h"
#include "engine/platform/PilotLocale.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/NimbrelRateInput.h"
#include "widgets/OptionHoverWiring.h"

namespace nimbrel {

void NimbrelRateElement::SetParts(std::vector<Text*> titles, std::vector<Text*> inputTexts,
                                  std::vector<Image*> underbars, std::vector<NimbrelRateInput*> inputs) {
    _textRateTitles.assign(titles.begin(), titles.end());
    _textRateInput.assign(inputTexts.begin(), inputTexts.end());
    _imageUnderbar.assign(underbars.begin(), underbars.end());
    _rateInput.assign(inputs.begin(), inputs.end());
}

void NimbrelRateElement::SetColors(Color titleHovered, Color titleUnhovered, Color inputHovered,
                                   Color inputUnhovered) {
    _colorTitleHovered = titleHovered;
    _colorTitleUnhovered = titleUnhovered;
    _colorInputHovered = inputHovered;
    _colorInputUnhovered = inputUnhovered;
}

void NimbrelRateElement::OnEnable() {
    _nimbrelOptionElement = GetComponent<NimbrelOptionElement>();
    // The inputs hooked are the ones let go, even if others were set since.
    _subscribedInputs = _rateInput;
    Subscribe(true);
}

void NimbrelRateElement::OnDisable() {
    Subscribe(false);
    _subscribedInputs.clear();
}

// Hooking and unhooking share this one path, so a handler added here is also removed on disable.
void NimbrelRateElement::Subscribe(bool subscribe) {
    HookOptionHover(_nimbrelOptionElement.Get(), this, &NimbrelRateElement::OnHoverBegin,
                    &NimbrelRateElement::OnHoverEnd, subscribe);
    for (auto& input : _subscribedInputs) {
        if (NimbrelRateInput* i = input.Get()) {
            i->OnInputChanged.Hook(this, &NimbrelRateElement::OnInputChanged, subscribe);
            i->OnFocusLost.Hook(this, &NimbrelRateElement::OnInputLeft, subscribe);
        }
    }
}

void NimbrelRateElement::FillWithData(const DroneRates& rates) {
    // The stored rates keep their full precision while the fields show two decimals. An edit reads
    // every field again, so 0.714 shown as 0.71 counts as 0.71 from then on.
    _lastGoodRates = rates;
    const float values[INPUT_COUNT] = {rates.RCRate, rates.SuperRate, rates.RCExpo};
    // Stops at the shorter length: a row with two fields shows RC rate and super rate and leaves
    // out the expo.
    for (size_t i = 0; i < _rateInput.size() && i < INPUT_COUNT; ++i)
        if (NimbrelRateInput* input = _rateInput[i].Get())
            input->FillWithData(FormatNumber(values[i], "F2", PilotLocale::DecimalSeparator()));
}

void NimbrelRateElement::OnInputChanged(const std::string&) {
    // A DroneRates needs all three numbers, so a row with fewer fields reports nothing.
    if (_rateInput.size() < INPUT_COUNT) return;
    float values[INPUT_COUNT];
    for (size_t i = 0; i < INPUT_COUNT; ++i) {
        NimbrelRateInput* input = _rateInput[i].Get();
        nimbrel::InputField* field = input ? input->InputField() : nullptr;
        // One unreadable field holds back the whole report: with 1.00, abc and 0.30 this returns
        // at the second, and _lastGoodRates keeps its earlier values.
        if (!field || !TryParseFloat(field->GetText(), values[i], PilotLocale::DecimalSeparator())) return;
    }
    _lastGoodRates = DroneRates(values[0], values[1], values[2]);
    OnRatesUpdated.Invoke(_lastGoodRates);
}

void NimbrelRateElement::OnInputLeft() {
    // Broken text left behind would be read as nothing; show the numbers that count instead.
    FillWithData(_lastGoodRates);
}

void NimbrelRateElement::SimulateLeftClick() {
    // With nothing selected, either direction starts at the first field. Otherwise the index may
    // leave the range until SelectCurrentInput wraps it: with three fields, left from 0 gives -1
    // and then 2, and right from 2 gives 3 and then 0.
    _currentInputIterator = _currentSelectedInput ? _currentInputIterator - 1 : 0;
    SelectCurrentInput();
}

void NimbrelRateElement::SimulateRightClick() {
    _currentInputIterator = _currentSelectedInput ? _currentInputIterator + 1 : 0;
    SelectCurrentInput();
}

void NimbrelRateElement::SelectCurrentInput() {
    const int count = static_cast<int>(_rateInput.size());
    if (count == 0) return;
    if (_currentInputIterator < 0) _currentInputIterator = count - 1;
    if (_currentInputIterator > count - 1) _currentInputIterator = 0;
    _currentSelectedInput = _rateInput[static_cast<size_t>(_currentInputIterator)];
    if (NimbrelRateInput* input = _currentSelectedInput.Get()) input->Select();
}

void NimbrelRateElement::DeselectCurrentInput() {
    NimbrelRateInput* input = _currentSelectedInput.Get();
    // The selection is cleared before Deselect is called, so a handler running during that call
    // already finds no selected field and index 0.
    _currentSelectedInput.Reset();
    _currentInputIterator = 0;
    if (input) input->Deselect();
}

void NimbrelRateElement::Paint(bool hovered) {
    for (auto& title : _textRateTitles)
        if (Text* t = title.Get()) t->SetColor(hovered ? _colorTitleHovered : _colorTitleUnhovered);
    for (auto& text : _textRateInput)
        if (Text* t = text.Get()) t->SetColor(hovered ? _colorInputHovered : _colorInputUnhovered);
    for (auto& bar : _imageUnderbar)
        if (Image* b = bar.Get()) b->SetEnabled(hovered);
}

void NimbrelRateElement::OnHoverBegin(NimbrelUIBase*) {
    SelectCurrentInput();
    Paint(true);
}

void NimbrelRateElement::OnHoverEnd(NimbrelUIBase*) {
    DeselectCurrentInput();
    Paint(false);
}

}  // namespace nimbrel
