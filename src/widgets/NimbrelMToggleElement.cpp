/*
 * Links a row of buttons to the option index: button i stands for option i. FillWithData labels
 * the buttons, a tap sets _currentIndex, and UpdateCurrentIndex recolours the labels and announces
 * the value.
 */
#include "widgets/NimbrelMToggleElement.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "widgets/NimbrelMToggleButton.h"

namespace nimbrel {

void NimbrelMToggleElement::SetButtons(HorizontalLayoutGroup* layout,
                                       std::vector<NimbrelMToggleButton*> buttons) {
    _horizontalLayoutGroup = layout;
    _toggleButtons.assign(buttons.begin(), buttons.end());
}

void NimbrelMToggleElement::SetColors(Color selected, Color unselected) {
    _colorSelected = selected;
    _colorUnselected = unselected;
}

void NimbrelMToggleElement::OnEnable() {
    // SetButtons does not subscribe, so the buttons must be in the list before this runs.
    // OnDisable removes the same handlers, which keeps a later enabling from adding them twice.
    for (auto& button : _toggleButtons)
        if (NimbrelMToggleButton* b = button.Get())
            b->OnClick.Add(this, &NimbrelMToggleElement::OnButtonClicked);
}

void NimbrelMToggleElement::OnDisable() {
    for (auto& button : _toggleButtons)
        if (NimbrelMToggleButton* b = button.Get())
            b->OnClick.Remove(this, &NimbrelMToggleElement::OnButtonClicked);
}

void NimbrelMToggleElement::Start() {
    if (HasOptions()) UpdateCurrentIndex();
}

void NimbrelMToggleElement::FillWithData(int newIndexValue, std::vector<std::string> possibleValues) {
    NimbrelToggleElement::FillWithData(newIndexValue, std::move(possibleValues));
    for (size_t i = 0; i < _toggleButtons.size(); ++i) {
        NimbrelMToggleButton* button = _toggleButtons[i].Get();
        if (!button) continue;
        // With three buttons and two values, buttons 0 and 1 get terms and button 2 is
        // deactivated. Since an inactive button ignores Click, a tap cannot choose an index past
        // the values.
        const bool used = i < _possibleValues.size();
        button->GetGameObject()->SetActive(used);
        if (used) button->UpdateTerm(_possibleValues[i]);
    }
}

void NimbrelMToggleElement::UpdateCurrentIndex() {
    if (!HasOptions()) return;
    // Must leave the index inside _possibleValues, which is read with it below without another
    // check.
    Wrap();
    for (size_t i = 0; i < _toggleButtons.size(); ++i)
        if (NimbrelMToggleButton* button = _toggleButtons[i].Get())
            if (nimbrel::Text* text = button->Text())
                text->SetColor(static_cast<int>(i) == _currentIndex ? _colorSelected : _colorUnselected);
    // Raised last, so listeners find the labels already recoloured.
    OnValueChanged.Invoke(_currentIndex, _possibleValues[static_cast<size_t>(_currentIndex)]);
}

void NimbrelMToggleElement::OnButtonClicked(NimbrelUIBase* button) {
    for (size_t i = 0; i < _toggleButtons.size(); ++i) {
        // A sender that is not in the list matches nothing and changes nothing.
        if (_toggleButtons[i].Get() != button) continue;
        _currentIndex = static_cast<int>(i);
        UpdateCurrentIndex();
        return;
    }
}

}  // namespace nimbrel
