#pragma once
// The main menu's six buttons, heard once their click animation has played. Quick fly, Fly and Training
// check the controller first: with none connected the pilot is told the on-screen sticks will fly and the
// action goes on; a connected but uncalibrated controller is warned about, and Fly and Training stop there.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelButton;
class NimbrelUIBase;

class MainMenuButtonListener : public Component {
public:
    // Raised before Quick fly starts its free flight (QuickFlyChoice).
    static inline Event<> OnQuickFlyClicked;
    // Carried on by the map choice, which starts the training.
    static inline Event<> OnTrainingClicked;

    void SetButtons(NimbrelButton* quickFly, NimbrelButton* fly, NimbrelButton* training,
                    NimbrelButton* settings, NimbrelButton* joystickCalibration, NimbrelButton* exitGame);
    void SetTerms(std::string joystickNotCalibrated, std::string calibrationHasBeenDisabled,
                  std::string wsadInput);

    void OnClickQuickFly(NimbrelUIBase* widget);
    void OnClickFly(NimbrelUIBase* widget);
    void OnClickTraining(NimbrelUIBase* widget);
    void OnClickSettings(NimbrelUIBase* widget);
    void OnClickJoystickCalibration(NimbrelUIBase* widget);
    void OnClickExitGame(NimbrelUIBase* widget);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class CheckForm { WARNING_ONLY, BLOCKING };
    // True when the button's action may go on.
    bool CheckController(CheckForm form) const;
    // Through the same track manager calls as a flight chosen on the map and track screens.
    static void StartQuickFlight();
    static void InitializeMessageWindow(const std::string& term);
    // Hooks (or unhooks) every button's finished click to its handler.
    void HookButtons(bool hook);

    Ref<NimbrelButton> _nimbrelButtonQuickFly;
    Ref<NimbrelButton> _nimbrelButtonFly;
    Ref<NimbrelButton> _nimbrelButtonTraining;
    Ref<NimbrelButton> _nimbrelButtonSettings;
    Ref<NimbrelButton> _nimbrelButtonJoystickCalibration;
    Ref<NimbrelButton> _nimbrelButtonExitGame;
    std::string _termJoystickNotCalibrated;
    std::string _termCalibrationHasBeenDisabled;
    std::string _termWSADInput;
};

}  // namespace nimbrel
