#pragma once
// The on-screen back button of the touch screens: back navigation, like the phone's back key.
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelUIBase;
class NimbrelMReturnButton;

class BackButtonMobile : public Component {
public:
    void SetButton(NimbrelMReturnButton* button);

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClicked(NimbrelUIBase* button);

    Ref<NimbrelMReturnButton> _nimbrelButton;
};

}  // namespace nimbrel
