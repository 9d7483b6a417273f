#pragma once
// Rocks a menu picture about its z axis around its start angle.
#include "widgets/PictureMotion.h"

namespace nimbrel {

class NimbrelDroneRotate : public PictureMotion {
public:
    // Half the default swing, so the picture rocks evenly about the angle it had.
    static constexpr float START_ANGLE_OFFSET = 15;

    NimbrelDroneRotate() : PictureMotion(0.25f) {}

protected:
    void TakeStart(Image& picture) override;
    void Place(Image& picture, float phase) override;

private:
    float _angleDistance = 30;
    float _initialAngle = 0;
};

}  // namespace nimbrel
