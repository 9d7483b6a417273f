#pragma once
// The back-and-forth motion of the drone picture on the menu logo; it starts 100 units from wherever the
// picture is when enabled.
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;

class NimbrelDroneVerticalMove : public Component {
public:
    void SetImage(Image* image);

    void OnEnable() override;
    void FixedUpdate() override;

private:
    Ref<Image> _imageTavuDrone;
    float _distance = 100;
    float _speed = 0.5f;
    float _initialPosition = 0;
};

}  // namespace nimbrel
