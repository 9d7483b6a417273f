/*
 * Fills the field through SetTextWithoutNotify, so a row that writes its numbers does not receive
 * them back as edits.
 */
#include "widgets/NimbrelRateInput.h"

#include "engine/ui/InputField.h"

namespace nimbrel {

nimbrel::InputField* NimbrelRateInput::InputField() const {
    return _inputField.Get();
}

void NimbrelRateInput::FillWithData(const std::string& value) {
    if (nimbrel::InputField* field = _inputField.Get()) field->SetTextWithoutNotify(value);
}

}  // namespace nimbrel
