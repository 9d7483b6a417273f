#pragma once
// The on-screen pause button of the flight view: back navigation, which in flight opens the pause menu.
#include "controls/TouchButtonAction.h"

namespace nimbrel {

class PauseButtonMobile : public TouchButtonAction {
protected:
    void Act() override;
};

}  // namespace nimbrel
