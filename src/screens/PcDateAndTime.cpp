/*
 * Runs the overlay from three places: a routine refreshes the clock, Update handles the toggle key
 * and the frame rate, and LateUpdate moves the stick markers. Clock also measures the stick box
 * once, and PlaceSticks depends on those measurements. The drone arrives through the assembler's
 * event, and until then the stick and speed displays have nothing to read. Widgets are held as
 * Refs and tested before use, so a missing one only leaves out its own part.
 */
#include "screens/PcDateAndTime.h"

#include <cmath>

#include "core/SettingsManager.h"
#include "drone/assembly/RealDroneAssembler.h"
#include "drone/electronics/Receiver.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "widgets/NimbrelMIconButton.h"

namespace nimbrel {

// Subscribe hooks the pause button known when the component is enabled, so a button given later is
// not heard until the next enable.
void PcDateAndTime::Configure(const Parts& parts) {
    _pauseButton = parts.PauseButton;
    _gameObjectParent = parts.Parent;
    _textDate = parts.Date;
    _textTime = parts.Time;
    _textFps = parts.Fps;
    _textSpeed = parts.Speed;
    _gameObjectLowFpsWarning = parts.LowFpsWarning;
    _imageWarning = parts.Warning;
    _joystickInputView = parts.JoystickInputView;
    LeftAnalogBox = parts.LeftAnalogBox;
    LeftAnalogPointer = parts.LeftAnalogPointer;
    RightAnalogPointer = parts.RightAnalogPointer;
}

void PcDateAndTime::OnEnable() {
    Subscribe(true);
}

void PcDateAndTime::OnDisable() {
    Subscribe(false);
}

void PcDateAndTime::Subscribe(bool subscribe) {
    RealDroneAssembler::OnAssembleFinished.Hook(this, &PcDateAndTime::OnAssembleFinished, subscribe);
    SettingsManager::OnFileVerificationCompleted.Hook(this, &PcDateAndTime::ApplyStickViewSetting, subscribe);
    SettingsManager::OnSettingsApplied.Hook(this, &PcDateAndTime::ApplyStickViewSetting, subscribe);
    // The button hooked is let go, even if another was configured since.
    if (subscribe) _subscribedPauseButton = _pauseButton;
    if (NimbrelMIconButton* button = _subscribedPauseButton.Get())
        button->OnClick.Hook(this, &PcDateAndTime::OnPauseClicked, subscribe);
    if (!subscribe) _subscribedPauseButton.Reset();
}

void PcDateAndTime::OnAssembleFinished(RealDronePhysic* drone) {
    _drone = drone;
}

void PcDateAndTime::OnPauseClicked(NimbrelUIBase*) {
    OnMobilePauseClicked.Invoke();
}

RealDronePhysic* PcDateAndTime::Drone() const {
    return _drone.Get();
}

void PcDateAndTime::Start() {
    StartRoutine(Clock());
}

Routine PcDateAndTime::Clock() {
    if (GameObject* warning = _gameObjectLowFpsWarning.Get()) warning->SetActive(false);
    if (RectTransform* box = LeftAnalogBox.Get()) boxWidth = box->Size().x;
    const float pointerWidth = LeftAnalogPointer.Get() ? LeftAnalogPointer.Get()->Size().x : 0;
    // With a box 200 wide and a marker 40 wide, the travel from the centre is 100 - 20 = 80. The
    // divider becomes 500 / 80 = 6.25 and the throttle starts at -80. A missing box leaves the
    // width at 0, which ends in a divider of 0.
    maxRightPosition = boxWidth / 2 - pointerWidth / 2;
    // A box no wider than its marker has no travel; the markers then stay centred.
    divider = maxRightPosition > 0 ? 500.0f / maxRightPosition : 0;
    startingThrottlePosition = -maxRightPosition;
    ApplyStickViewSetting();
    while (true) {
        const DateTime now = DateTime::Now();
        if (Text* date = _textDate.Get()) date->SetText(FormatDateTime(now, "dd/MM/yyyy"));
        if (Text* time = _textTime.Get()) time->SetText(FormatDateTime(now, "HH:mm"));
        // The displayed minute can lag the real one by up to about this wait.
        co_await WaitForSeconds(CLOCK_REFRESH_SECONDS);
    }
}

void PcDateAndTime::ApplyStickViewSetting() {
    // The settings exist only once verified; until then the stick view counts as switched off. The overlay
    // is built before that, so it decides again when verification ends and on every apply.
    SettingsManager* settings = SettingsManager::Instance();
    const bool joystickHud =
        settings && settings->IsVerified() && settings->GeneralSettings().JoystickHUD == 1;
    if (GameObject* view = _joystickInputView.Get()) view->SetActive(joystickHud);
}

void PcDateAndTime::Update() {
    if (Input::GetKeyDown(_keycodeToggle))
        if (GameObject* parent = _gameObjectParent.Get()) parent->SetActive(!parent->ActiveSelf());
    ClaculateFPS();
}

// The drone's receiver takes the sticks in its own Update; read after every Update, the markers show this
// frame's sticks rather than the last frame's.
void PcDateAndTime::LateUpdate() {
    UpdateSticks();
}

// Slots fill from index 0 upwards, so the first _fpsCount entries are the valid ones even before
// the buffer is full. Without samples the result is 0, which avoids dividing by zero.
float PcDateAndTime::AverageFps() const {
    if (_fpsCount == 0) return 0;
    float sum = 0;
    for (int i = 0; i < _fpsCount; ++i) sum += _lastFps[static_cast<size_t>(i)];
    return sum / static_cast<float>(_fpsCount);
}

void PcDateAndTime::ClaculateFPS() {
    const float dt = Time::DeltaTime();
    // A frame without time has no rate; counting it would turn the average into infinity.
    if (dt > 0) {
        _lastFps[static_cast<size_t>(_fpsNext)] = 1.0f / dt;
        // After slot 29 the index returns to 0, where the oldest sample lies.
        _fpsNext = (_fpsNext + 1) % FPS_SAMPLE_COUNT;
        if (_fpsCount < FPS_SAMPLE_COUNT) ++_fpsCount;
    }
    const float mean = AverageFps();
    const int shown = static_cast<int>(std::lround(mean));
    // The text is rewritten only when the rounded number changes; the initial -1 makes the first
    // pass write it.
    if (shown != _shownFps) {
        _shownFps = shown;
        if (Text* text = _textFps.Get()) text->SetText(FormatNumber(mean, "F0"));
    }
    // Adds up the seconds during which the average stays below the trigger. At a steady 50 frames
    // per second each frame adds 0.02, so the warning is due after a little over 50 frames. One
    // frame with the average at 60 or more starts the count again.
    if (mean < _fpsWarningTrigger)
        _counter += dt > 0 ? dt : 0;
    else
        _counter = 0;
    // The running check keeps a single warning routine alive. While the rate stays low, a new one
    // starts once the last has ended.
    if (_counter > _durationInLowFps && !_warning.IsRunning()) _warning = StartRoutine(LowFpsWarning());
    _pingPongValue = Mathf::PingPong(Time::Elapsed(), 1.0f);
    if (Image* image = _imageWarning.Get())
        image->SetColor(Color::Lerp(_colorOrange, _colorRed, _pingPongValue));
}

// Shows the warning, waits, then tests the counter again: a recovered average has reset it to 0,
// which hides the warning, while a rate that is still low leaves it showing.
Routine PcDateAndTime::LowFpsWarning() {
    if (GameObject* warning = _gameObjectLowFpsWarning.Get())
        warning->SetActive(_counter > _durationInLowFps);
    co_await WaitForSeconds(WARNING_RETEST_SECONDS);
    if (GameObject* warning = _gameObjectLowFpsWarning.Get())
        warning->SetActive(_counter > _durationInLowFps);
}

void PcDateAndTime::UpdateSticks() {
    GameObject* view = _joystickInputView.Get();
    RealDronePhysic* drone = _drone.Get();
    // A hidden view or an absent drone leaves the markers where they were last placed.
    if (!view || !view->ActiveSelf() || !drone) return;
    if (RadioReceiverModule* receiver = drone->JoystickReceiver())
        PlaceSticks(receiver->Roll, receiver->Pitch, receiver->Yaw, receiver->Throttle);
}

// With a travel of 80 and a divider of 6.25, roll 250 puts the right marker at x 40 and roll 500
// at the edge, 80. Throttle has no negative half, so its range is stretched over the full height:
// 1000 gives -80, 1500 gives 0 and 2000 gives 80.
void PcDateAndTime::PlaceSticks(float roll, float pitch, float yaw, float throttle) {
    if (divider <= 0) return;
    // A receiver without a controller reads 0 throttle; the markers stay inside their boxes whatever comes.
    roll = Mathf::Clamp(roll, -500.0f, 500.0f);
    pitch = Mathf::Clamp(pitch, -500.0f, 500.0f);
    yaw = Mathf::Clamp(yaw, -500.0f, 500.0f);
    throttle = Mathf::Clamp(throttle, 1000.0f, 2000.0f);
    if (RectTransform* right = RightAnalogPointer.Get())
        right->SetAnchoredPosition({roll / divider, pitch / divider});
    if (RectTransform* left = LeftAnalogPointer.Get())
        left->SetAnchoredPosition(
            {yaw / divider, startingThrottlePosition + maxRightPosition * (throttle / 1000.0f - 1) * 2});
}

// Update does not call this, so the number changes only when a caller asks; without a drone the
// text is cleared.
void PcDateAndTime::ShowSpeed() {
    Text* text = _textSpeed.Get();
    if (!text) return;
    RealDronePhysic* drone = _drone.Get();
    text->SetText(drone ? FormatNumber(drone->Speed(), "F0") : "");
}

void PcDateAndTime::HideObject() {
    if (GameObject* parent = _gameObjectParent.Get()) parent->SetActive(false);
}

void PcDateAndTime::ShowObject() {
    if (GameObject* parent = _gameObjectParent.Get()) parent->SetActive(true);
}

}  // namespace nimbrel
