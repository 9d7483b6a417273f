#pragma once
// Rocks a menu picture about its z axis around its start angle.
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;

class NimbrelDroneRotate : public Component {
public:
    void SetImage(Image* image);

    void OnEnable() override;
    void FixedUpdate() override;

private:
    Ref<Image> _imageTavuDrone;
    float _angleDistance = 30;
    float _speed = 0.25f;
    float _initialAngle = 0;
};

}  // namespace nimbrel
