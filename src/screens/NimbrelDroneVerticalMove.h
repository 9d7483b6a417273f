#pragma once
// The back-and-forth motion of the drone picture on the menu logo; it starts 100 units from wherever the
// picture is when enabled.
#include "widgets/PictureMotion.h"

namespace nimbrel {

class NimbrelDroneVerticalMove : public PictureMotion {
public:
    // Below where the picture stands, whatever the distance.
    static constexpr float START_OFFSET = 100;

    NimbrelDroneVerticalMove() : PictureMotion(0.5f) {}

protected:
    void TakeStart(Image& picture) override;
    void Place(Image& picture, float phase) override;

private:
    float _distance = 100;
    float _initialPosition = 0;
};

}  // namespace nimbrel
