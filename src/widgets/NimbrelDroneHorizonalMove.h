#pragma once
// Slides a menu picture back and forth along x, in phase with every other picture of the same speed.
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;

class NimbrelDroneHorizonalMove : public Component {
public:
    void SetImage(Image* image);
    void SetMotion(float distance, float speed) {
        _distance = distance;
        _speed = speed;
    }

    void OnEnable() override;
    void FixedUpdate() override;

private:
    Ref<Image> _imageTavuDrone;
    float _distance = 100;
    float _speed = 0.5f;
    float _initialPosition = 0;
};

}  // namespace nimbrel
