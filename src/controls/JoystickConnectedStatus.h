#pragma once
// A pulsing controller icon with a caption that tells whether a controller is connected; it switches the
// moment the controller list changes.
//
// Scene wiring: the image, its two pictures, the colours and curve of the pulse, and optionally the caption's
// localised text with its two terms.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

class Image;
class Localize;
class Sprite;

class JoystickConnectedStatus : public Component {
public:
    void SetImage(Image* image) { _imageJoystickStatus = image; }
    void SetSprites(std::shared_ptr<Sprite> connected, std::shared_ptr<Sprite> disconnected);
    void SetLocalize(Localize* caption) { _localizeConnectionStatus = caption; }
    void SetTerms(std::string connected, std::string disconnected);
    void SetPulse(Color fullyVisible, Color halfVisible, float duration, AnimationCurve curve);

    void OnConnectedJoysticksUpdated(const std::vector<std::string>& possibleInputs);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Routine Pulse();

    Ref<Image> _imageJoystickStatus;
    std::shared_ptr<Sprite> _spriteConnectedJoystick;
    std::shared_ptr<Sprite> _spriteDisconnectedJoystick;
    Ref<Localize> _localizeConnectionStatus;
    Color _colorFullyVisible = Color::White();
    Color _colorHalfVisible = Color::White();
    float _pulseDuration = 1;
    AnimationCurve _animationCurvePulse;
    std::string _termConnected;
    std::string _termDisconnected;
    RoutineHandle _pulse;
};

}  // namespace nimbrel
