#pragma once
// The optional flight overlay: date and time, the frame rate averaged over the last 30 frames with a pulsing
// warning when it stays low, a view of the sticks as the drone's receiver sees them, and an on-screen pause
// button. A key shows or hides it.
#include <array>

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class GameObject;
class Image;
class NimbrelMIconButton;
class NimbrelUIBase;
class RealDronePhysic;
class RectTransform;
class Text;

class PcDateAndTime : public Component {
public:
    static constexpr int FPS_SAMPLE_COUNT = 30;
    static constexpr float CLOCK_REFRESH_SECONDS = 30.0f;
    static constexpr float WARNING_RETEST_SECONDS = 2.0f;

    static inline Event<> OnMobilePauseClicked;

    // Scene set-up, before the component is enabled.
    struct Parts {
        NimbrelMIconButton* PauseButton = nullptr;
        GameObject* Parent = nullptr;
        Text* Date = nullptr;
        Text* Time = nullptr;
        Text* Fps = nullptr;
        Text* Speed = nullptr;
        GameObject* LowFpsWarning = nullptr;
        Image* Warning = nullptr;
        GameObject* JoystickInputView = nullptr;
        RectTransform* LeftAnalogBox = nullptr;
        RectTransform* LeftAnalogPointer = nullptr;
        RectTransform* RightAnalogPointer = nullptr;
    };
    void Configure(const Parts& parts);
    void SetWarningColors(Color red, Color orange) {
        _colorRed = red;
        _colorOrange = orange;
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void ShowSpeed();
    void HideObject();
    void ShowObject();

    // Puts the stick markers where the receiver's values (-500..500, throttle 1000..2000) belong.
    void PlaceSticks(float roll, float pitch, float yaw, float throttle);
    float AverageFps() const;
    float LowFpsSeconds() const { return _counter; }
    float MaxRightPosition() const { return maxRightPosition; }
    RealDronePhysic* Drone() const;

private:
    Routine Clock();
    Routine LowFpsWarning();
    void Subscribe(bool subscribe);
    void OnAssembleFinished(RealDronePhysic* drone);
    void OnPauseClicked(NimbrelUIBase* button);
    void ApplyStickViewSetting();
    void ClaculateFPS();
    void UpdateSticks();

    Ref<NimbrelMIconButton> _pauseButton;
    Ref<NimbrelMIconButton> _subscribedPauseButton;
    KeyCode _keycodeToggle = KeyCode::U;
    Ref<GameObject> _gameObjectParent;
    Ref<Text> _textDate, _textTime, _textFps, _textSpeed;
    float _fpsWarningTrigger = 60;
    float _durationInLowFps = 1;
    Ref<GameObject> _gameObjectLowFpsWarning;
    Ref<Image> _imageWarning;
    Color _colorRed{0.92f, 0.16f, 0.12f, 1};
    Color _colorOrange{1.0f, 0.62f, 0.10f, 1};
    float _pingPongValue = 0;
    float _counter = 0;
    RoutineHandle _warning;
    Ref<GameObject> _joystickInputView;
    Ref<RectTransform> LeftAnalogBox, LeftAnalogPointer, RightAnalogPointer;
    float boxWidth = 0, maxRightPosition = 0, divider = 0, startingThrottlePosition = 0;
    Ref<RealDronePhysic> _drone;
    // The last samples, oldest overwritten first.
    std::array<float, FPS_SAMPLE_COUNT> _lastFps{};
    int _fpsCount = 0;
    int _fpsNext = 0;
    int _shownFps = -1;
};

}  // namespace nimbrel
