#pragma once
// A loading icon that cycles its sprites, each for a fixed time, while it is enabled.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace nimbrel {

class Image;
class Sprite;

class NimbrelLoadingIcon : public Component {
public:
    void Configure(Image* image, std::vector<std::shared_ptr<Sprite>> sprites, float duration = 0.15f);

    void OnEnable() override;
    void OnDisable() override;
    void StopSpin();
    bool IsSpinning() const { return _spin.IsRunning(); }

private:
    Routine Spin();

    Ref<Image> _image;
    std::vector<std::shared_ptr<Sprite>> _spriteSet;
    float _duration = 0.15f;
    RoutineHandle _spin;
};

}  // namespace nimbrel
