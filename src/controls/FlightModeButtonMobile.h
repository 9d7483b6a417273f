#pragma once
// The on-screen flight-mode button of the flight view: each tap steps Acro, Angle, Horizon.
#include "controls/TouchButtonAction.h"

namespace nimbrel {

class FlightModeButtonMobile : public TouchButtonAction {
protected:
    void Act() override;
};

}  // namespace nimbrel
