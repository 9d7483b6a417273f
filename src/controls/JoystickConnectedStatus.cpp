/*
 * Drives a status icon and an optional caption from two independent sources. The controller list
 * from InputManager picks the picture and the term, while a routine blends the icon's colour frame
 * by frame. The list arrives through an event subscribed between enable and disable, and Start
 * feeds the current list through the same handler. The setters only store values, so pictures and
 * terms show up at the next update.
 */
#include "controls/JoystickConnectedStatus.h"

#include <algorithm>

#include "controls/InputManager.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"

namespace nimbrel {

void JoystickConnectedStatus::SetSprites(std::shared_ptr<Sprite> connected,
                                         std::shared_ptr<Sprite> disconnected) {
    _spriteConnectedJoystick = std::move(connected);
    _spriteDisconnectedJoystick = std::move(disconnected);
}

void JoystickConnectedStatus::SetTerms(std::string connected, std::string disconnected) {
    _termConnected = std::move(connected);
    _termDisconnected = std::move(disconnected);
}

// A running pulse reads these fields afresh each frame, so new values apply without a restart.
void JoystickConnectedStatus::SetPulse(Color fullyVisible, Color halfVisible, float duration,
                                       AnimationCurve curve) {
    _colorFullyVisible = fullyVisible;
    _colorHalfVisible = halfVisible;
    _pulseDuration = duration;
    _animationCurvePulse = std::move(curve);
}

void JoystickConnectedStatus::Awake() {
    // Shows the disconnected picture until a list has been handled, so SetImage and SetSprites
    // must come first.
    if (Image* image = _imageJoystickStatus.Get()) image->SetSprite(_spriteDisconnectedJoystick);
}

void JoystickConnectedStatus::OnEnable() {
    InputManager::OnConnectedJoysticksUpdated.Add(this,
                                                  &JoystickConnectedStatus::OnConnectedJoysticksUpdated);
    // Routines die with their owner's disable, so the pulse starts with every enable, not once at creation:
    // an icon on a screen that was hidden and shown again keeps pulsing.
    _pulse = StartRoutine(Pulse());
}

void JoystickConnectedStatus::OnDisable() {
    InputManager::OnConnectedJoysticksUpdated.Remove(this,
                                                     &JoystickConnectedStatus::OnConnectedJoysticksUpdated);
    StopRoutine(_pulse);
}

void JoystickConnectedStatus::Start() {
    if (InputManager* input = InputManager::Instance()) OnConnectedJoysticksUpdated(input->PossibleInputs());
}

void JoystickConnectedStatus::OnConnectedJoysticksUpdated(const std::vector<std::string>& possibleInputs) {
    const bool connected = !possibleInputs.empty();
    if (Image* image = _imageJoystickStatus.Get())
        image->SetSprite(connected ? _spriteConnectedJoystick : _spriteDisconnectedJoystick);
    if (Localize* caption = _localizeConnectionStatus.Get())
        caption->SetTerm(connected ? _termConnected : _termDisconnected);
}

Routine JoystickConnectedStatus::Pulse() {
    float t = 0;
    while (true) {
        co_await NextFrame();
        // A pulse without a duration stands still on its first colour instead of dividing by zero.
        if (_pulseDuration > 0) t += Time::DeltaTime() / _pulseDuration;
        // The curve may overshoot 0 to 1; clamping keeps the blend between the two colours.
        const float k = std::clamp(_animationCurvePulse.Evaluate(t), 0.0f, 1.0f);
        if (Image* image = _imageJoystickStatus.Get())
            image->SetColor(Color::Lerp(_colorFullyVisible, _colorHalfVisible, k));
        // The remainder is dropped, not carried over: with a duration of 2 s and 0.5 s frames, t
        // runs 0.25, 0.5, 0.75, 1, 1.25, then restarts from 0.
        if (t > 1) t = 0;
    }
}

}  // namespace nimbrel
