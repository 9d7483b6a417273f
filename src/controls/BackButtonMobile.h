#pragma once
// The on-screen back button of the touch screens: back navigation, like the phone's back key.
#include "controls/TouchButtonAction.h"

namespace nimbrel {

class BackButtonMobile : public TouchButtonAction {
protected:
    void Act() override;
};

}  // namespace nimbrel
