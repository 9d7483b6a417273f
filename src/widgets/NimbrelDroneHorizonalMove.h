#pragma once
// Slides a menu picture back and forth along x, in phase with every other picture of the same speed.
#include "widgets/PictureMotion.h"

namespace nimbrel {

class NimbrelDroneHorizonalMove : public PictureMotion {
public:
    NimbrelDroneHorizonalMove() : PictureMotion(0.5f) {}
    void SetMotion(float distance, float speed) {
        _distance = distance;
        SetSpeed(speed);
    }

protected:
    void TakeStart(Image& picture) override;
    void Place(Image& picture, float phase) override;

private:
    float _distance = 100;
    float _initialPosition = 0;
};

}  // namespace nimbrel
