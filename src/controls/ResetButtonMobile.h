#pragma once
// The on-screen reset button of the flight view: a restart request through the application's gate.
#include "controls/TouchButtonAction.h"

namespace nimbrel {

class ResetButtonMobile : public TouchButtonAction {
protected:
    void Act() override;
};

}  // namespace nimbrel
