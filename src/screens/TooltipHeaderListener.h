#pragma once
// A label that shows each tooltip header update while it is enabled (it does not read back the current one).
#include <string>

#include "engine/scene/Component.h"

namespace nimbrel {

class Text;

class TooltipHeaderListener : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTooltipHeaderUpdate(const std::string& header);

private:
    Ref<Text> _text;
};

}  // namespace nimbrel
