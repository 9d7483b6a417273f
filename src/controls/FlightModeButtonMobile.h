#pragma once
// The on-screen flight-mode button of the flight view: each tap steps Acro, Angle, Horizon.
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelUIBase;
class NimbrelMIconButton;

class FlightModeButtonMobile : public Component {
public:
    void SetButton(NimbrelMIconButton* button);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked(NimbrelUIBase* button);

    Ref<NimbrelMIconButton> _nimbrelIconButton;
};

}  // namespace nimbrel
