#pragma once
// The on-screen pause button of the flight view: back navigation, which in flight opens the pause menu.
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelUIBase;
class NimbrelMIconButton;

class PauseButtonMobile : public Component {
public:
    void SetButton(NimbrelMIconButton* button);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked(NimbrelUIBase* button);

    Ref<NimbrelMIconButton> _nimbrelIconButton;
};

}  // namespace nimbrel
