#pragma once
// The calibration screen. Its input view shows what the pilot does with each of the seven channels (a live
// bar and an assigned/unassigned icon per channel) and lets each channel be inverted, saved at once; its
// process view follows the guided calibration of JoystickManager: the controller-type choice, then per phase
// an instruction, an illustration and a progress bar that fills over the phase and ends with a short pop.
// Entering the screen with a controller that looks like a gamepad warns that a radio works better.
#include <array>
#include <memory>
#include <span>
#include <string>

#include "core/MenuUIState.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

class CanvasGroup;
class GameObject;
class Image;
class NimbrelButton;
class NimbrelToggleElement;
class NimbrelUIBase;
class Sprite;
class Text;

class JoystickCalibrationView : public Component {
public:
    static constexpr MenuUIState THIS_VIEW_STATE = MenuUIState::JOYSTICK_CALIBRATION_SCREEN;
    static constexpr float POP_DURATION = 0.075f;
    static constexpr float POP_SCALE = 1.5f;

    // The seven channels in the order the screen lists them.
    enum Channel { PITCH, ROLL, THROTTLE, YAW, RESET, ARM, FLIGHT_MODE, CHANNEL_COUNT };
    // The phase illustrations.
    enum Illustration {
        PITCH_GRAPHICS,
        ROLL_GRAPHICS,
        THROTTLE_GRAPHICS,
        YAW_GRAPHICS,
        RADIO_SWITCHES_GRAPHICS,
        SWEEP_GRAPHICS,
        CENTER_GRAPHICS,
        ILLUSTRATION_COUNT
    };

    struct Terms {
        std::string KeepMovingTheStick, MovePitch, MoveRoll, MoveThrottle, MoveYaw, MoveReset, MoveArm,
            MoveFlightMode, Move360, MoveCenter, Done, SupportedButNotPreferred;
    };

    // Scene wiring.
    void SetChannelImages(Channel channel, Image* value, Image* status);
    void SetInvertChoice(Channel channel, NimbrelToggleElement* choice);
    void SetStatusLook(std::shared_ptr<Sprite> correct, std::shared_ptr<Sprite> incorrect, Color good,
                       Color bad);
    void SetLayers(CanvasGroup* inputView, CanvasGroup* process);
    void SetProcessViews(GameObject* typePick, GameObject* analogDefault, GameObject* switchDefault);
    void SetButtons(NimbrelButton* start, NimbrelButton* fpvRadioTransmitter, NimbrelButton* regularJoystick);
    // The bars' resting colour is taken from the stick bar here, once.
    void SetProgressBars(Image* analog, Image* switches);
    void SetTexts(Text* keepMovingTheStick, Text* analogsAxisCalibration, Text* switchesAxisCalibration);
    void SetIllustration(Illustration which, GameObject* graphics);
    void SetTerms(Terms terms) { _terms = std::move(terms); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Handlers.
    void OnFileVerificationCompleted();
    void OnJoystickCalibrationUpdated();
    void OnJoystickCalibrationCompleted();
    void OnJoystickCalibrationCanceled();
    void OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState);
    void OnBeginCalibrationCallback(NimbrelUIBase*);
    void FpvRadioTransmitterClickedCallback(NimbrelUIBase*);
    void RegularJoystickClickedCallback(NimbrelUIBase*);
    void UpdateCalibrationStatus();
    // Invert choice changed (option index, option text): stored, saved and used at once.
    void InvertThrottleChangedCallback(int index, const std::string&) { InvertChanged(THROTTLE, index); }
    void InvertYawChangedCallback(int index, const std::string&) { InvertChanged(YAW, index); }
    void InvertPitchChangedCallback(int index, const std::string&) { InvertChanged(PITCH, index); }
    void InvertRollChangedCallback(int index, const std::string&) { InvertChanged(ROLL, index); }
    void InvertResetChangedCallback(int index, const std::string&) { InvertChanged(RESET, index); }
    void InvertArmChangedCallback(int index, const std::string&) { InvertChanged(ARM, index); }
    void InvertFlightModechangedCallback(int index, const std::string&) { InvertChanged(FLIGHT_MODE, index); }

    // Read-outs for tests and the focus controller.
    Image* ValueBar(Channel channel) const;
    Image* StatusIcon(Channel channel) const;
    NimbrelToggleElement* InvertChoice(Channel channel) const;
    GameObject* IllustrationObject(Illustration which) const;
    Image* AnalogProgressBar() const;
    Image* SwitchProgressBar() const;
    Color ProgressBarRestingColor() const { return _progressRestingColor; }
    CanvasGroup* InputView() const;
    CanvasGroup* ProcessView() const;
    GameObject* TypePickView() const;
    GameObject* AnalogView() const;
    GameObject* SwitchView() const;
    NimbrelButton* StartButton() const;
    NimbrelButton* FpvRadioTransmitterButton() const;
    NimbrelButton* RegularJoystickButton() const;
    Text* HintText() const;
    Text* AnalogText() const;
    Text* SwitchText() const;
    bool IsProgressVisualRunning() const { return _timeoutVisual.IsRunning(); }

private:
    // An event the view listens to while enabled and what it does on it; hooked and unhooked by one loop.
    struct Hook {
        Event<>* Raised;
        void (*Handle)(JoystickCalibrationView&);
    };
    static std::span<const Hook> Hooks();

    void InvertChanged(Channel channel, int index);
    void Subscribe(bool subscribe);
    // Each hooked at most once, and unhooked from the elements it was hooked to.
    void HookRadioTypePick(bool hook);
    void HookInvertChoices(bool hook);
    void TypeChosen(int radioType);
    // A stick or sweep/centre phase began or ended.
    void AnalogPhaseBegun(const std::string& term, Illustration which);
    void SwitchPhaseBegun(const std::string& term);
    void AnalogPhaseDone(Illustration which);
    void SwitchPhaseDone();
    void ShowIllustration(Illustration which, bool shown);
    void StartProgressVisual();
    void StopProgressVisual();
    void RestProgressBars();
    Routine JoystickTimeoutVisual(int run);

    std::array<Ref<Image>, CHANNEL_COUNT> _imageValue;
    std::array<Ref<Image>, CHANNEL_COUNT> _imageStatus;
    std::array<Ref<NimbrelToggleElement>, CHANNEL_COUNT> _nimbrelToggleInvert;
    Ref<NimbrelButton> _nimbrelButtonFpvRadioTransmitter;
    Ref<NimbrelButton> _nimbrelButtonRegularJoystick;
    std::shared_ptr<Sprite> _spriteCalibrationCorrect;
    std::shared_ptr<Sprite> _spriteCalibrationIncorrect;
    Ref<CanvasGroup> _canvasGroupCalibrationProcess;
    Ref<CanvasGroup> _canvasGroupInputView;
    Ref<GameObject> _gameObjectJoystickTypePickView;
    Ref<GameObject> _gameObjectAnalogDefaultView;
    Ref<GameObject> _gameObjectSwitchDefaultView;
    Ref<NimbrelButton> _nimbrelButtonStartCalibration;
    Ref<Image> _imageAnalogFillament;
    Ref<Image> _imageSwitchFillament;
    Ref<Text> _textAnalogsKeepMovingTheStick;
    Ref<Text> _textAnalogsAxisCalibration;
    Ref<Text> _textSwitchesAxisCalibration;
    std::array<Ref<GameObject>, ILLUSTRATION_COUNT> _gameObjectGraphics;
    Terms _terms;
    Color _colorGoodCalibration = Color::White();
    Color _colorBadCalibration = Color::White();
    // The latest run of the progress visual; earlier runs may still be popping.
    RoutineHandle _timeoutVisual;
    int _timeoutVisualRun = 0;
    // The bars' colour at rest. Each run's pop fades from it and gives it back, so a run that starts while an
    // earlier one is half faded cannot leave the bars faded for good.
    Color _progressRestingColor = Color::White();
    // What the view hooked itself to, so it lets go of the same elements.
    Ref<NimbrelButton> _subscribedStart;
    std::array<Ref<NimbrelToggleElement>, CHANNEL_COUNT> _subscribedInvert;
    std::array<Ref<NimbrelButton>, 2> _subscribedTypePick;
    bool _invertChoicesSubscribed = false;
    bool _typePickSubscribed = false;
};

}  // namespace nimbrel
