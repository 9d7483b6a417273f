#pragma once
// What an on-screen touch button does: the action runs on each OnClick of the widget it is given, while
// this component is enabled. The widget may be given or replaced at any time.
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelUIBase;

class TouchButtonAction : public Component {
public:
    void SetButton(NimbrelUIBase* button);

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void Act() = 0;

private:
    void OnClicked(NimbrelUIBase* button);

    Ref<NimbrelUIBase> _button;
};

}  // namespace nimbrel
