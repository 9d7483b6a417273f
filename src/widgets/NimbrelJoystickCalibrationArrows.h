#pragma once
// The calibration arrow hint: after a short delay the arrows slide out while fading in, pass after pass, as
// long as their object stays enabled. Each enabling starts over from invisible.
#include "engine/animation/AnimationCurve.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;

class NimbrelJoystickCalibrationArrows : public Component {
public:
    void Configure(Image* arrows, Color visible, Color invisible, AnimationCurve curve);

    void OnEnable() override;

private:
    Routine Hint();

    float _delay = 0.25f;
    Color _colorVisible{1, 1, 1, 1};
    Color _colorInvisible{1, 1, 1, 0};
    AnimationCurve _curveColor;
    float _distance = 0.5f;
    float _animationDuration = 0.5f;
    Ref<Image> _imageArrows;
};

}  // namespace nimbrel
