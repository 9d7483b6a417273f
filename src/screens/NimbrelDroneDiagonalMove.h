#pragma once
// The back-and-forth motion of the drone picture on the menu logo; it starts 100 units from wherever the
// picture is when enabled.
#include "widgets/PictureMotion.h"

namespace nimbrel {

class NimbrelDroneDiagonalMove : public PictureMotion {
public:
    // Down and to the left of where the picture stands on both axes, whatever the distance.
    static constexpr float START_OFFSET = 100;

    NimbrelDroneDiagonalMove() : PictureMotion(0.5f) {}

protected:
    void TakeStart(Image& picture) override;
    void Place(Image& picture, float phase) override;

private:
    float _distance = 100;
    float _initialPositionX = 0;
    float _initialPositionY = 0;
};

}  // namespace nimbrel
