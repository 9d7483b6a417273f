#pragma once
// The on-screen arm button of the flight view: each tap asks to toggle arming (refused above idle throttle).
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelUIBase;
class NimbrelMIconButton;

class ArmButtonMobile : public Component {
public:
    void SetButton(NimbrelMIconButton* button);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked(NimbrelUIBase* button);

    Ref<NimbrelMIconButton> _nimbrelIconButton;
};

}  // namespace nimbrel
