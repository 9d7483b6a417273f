#pragma once
// One number field of a rate row on the desktop: the shared field behaviour, filled from the settings and
// reachable by the row that steps through its fields.
#include <string>

#include "widgets/NimbrelRateInputBase.h"

namespace nimbrel {

class NimbrelRateInput : public NimbrelRateInputBase {
public:
    // Shows the text without reporting it and without touching the focus.
    void FillWithData(const std::string& value);
    nimbrel::InputField* InputField() const;
};

}  // namespace nimbrel
