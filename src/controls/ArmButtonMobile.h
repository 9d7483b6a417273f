#pragma once
// The on-screen arm button of the flight view: each tap asks to toggle arming (refused above idle throttle).
#include "controls/TouchButtonAction.h"

namespace nimbrel {

class ArmButtonMobile : public TouchButtonAction {
protected:
    void Act() override;
};

}  // namespace nimbrel
