#pragma once
// The back-and-forth motion of the drone picture on the menu logo; it starts 100 units from wherever the
// picture is when enabled.
#include "widgets/PictureMotion.h"

namespace nimbrel {

class NimbrelDroneVerticalMove : public PictureMotion {
public:
    NimbrelDroneVerticalMove() : PictureMotion(0.5f) {}

protected:
    void TakeStart(Image& picture) override;
    void Place(Image& picture, float phase) override;

private:
    float _distance = 100;
    float _initialPosition = 0;
};

}  // namespace nimbrel
