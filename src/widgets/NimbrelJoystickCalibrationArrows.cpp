#include "widgets/NimbrelJoystickCalibrationArrows.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace nimbrel {

void NimbrelJoystickCalibrationArrows::Configure(Image* arrows, Color visible, Color invisible,
                                                 AnimationCurve curve) {
    _imageArrows = arrows;
    _colorVisible = visible;
    _colorInvisible = invisible;
    _curveColor = std::move(curve);
}

// The routine dies with the object's disable, so no handle is kept.
void NimbrelJoystickCalibrationArrows::OnEnable() {
    StartRoutine(Hint());
}

Routine NimbrelJoystickCalibrationArrows::Hint() {
    if (Image* arrows = _imageArrows.Get()) arrows->SetColor(_colorInvisible);
    co_await WaitForSeconds(_delay);
    float t = 0;
    while (true) {
        // A zero duration would never advance; such a hint shows its end state.
        t += _animationDuration > 0 ? Time::DeltaTime() / _animationDuration : 2.0f;
        if (Image* arrows = _imageArrows.Get()) {
            arrows->SetColor(
                Color::Lerp(_colorInvisible, _colorVisible, Mathf::Clamp01(_curveColor.Evaluate(t))));
            arrows->GetTransform()->SetLocalPosition({_distance * Mathf::Clamp01(t), 0, 0});
        }
        if (t > 1) t = 0;
        co_await NextFrame();
    }
}

}  // namespace nimbrel
