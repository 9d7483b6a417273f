#pragma once
// A label that reads "v " and the application's version once it is created.
#include "engine/scene/Component.h"

namespace nimbrel {

class Text;

class VersionNumberUpdate : public Component {
public:
    static constexpr const char* VERSION_PREFIX = "v ";

    void Awake() override;

private:
    Ref<Text> _text;
};

}  // namespace nimbrel
