#pragma once
// A label that shows the application's version text, refreshed each time it is enabled.
#include "engine/scene/Component.h"

namespace nimbrel {

class Text;

class VersionGetter : public Component {
public:
    void OnEnable() override;

private:
    Ref<Text> _text;
};

}  // namespace nimbrel
