#pragma once
// The on-screen reset button of the flight view: a restart request through the application's gate.
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelUIBase;
class NimbrelMIconButton;

class ResetButtonMobile : public Component {
public:
    void SetButton(NimbrelMIconButton* button);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked(NimbrelUIBase* button);

    Ref<NimbrelMIconButton> _nimbrelIconButton;
};

}  // namespace nimbrel
