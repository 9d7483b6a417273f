#pragma once
// A label that shows each tooltip tooltip update while it is enabled (it does not read back the current one).
#include <string>

#include "engine/scene/Component.h"

namespace nimbrel {

class Text;

class TooltipTextListener : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTooltipUpdate(const std::string& tooltip);

private:
    Ref<Text> _text;
};

}  // namespace nimbrel
