#pragma once
// The menus by keyboard: one focused navigation node, shown with its widget's own hover look. Return clicks
// it, the arrows move along its links (no wrapping) and long lists scroll along with the focus. Each screen
// focuses its default once it has come in, a message window takes the focus while open and gives it back, a
// calibration moves it to the controller-type choice and back, and a node hovered by the pointer becomes the
// focused one. A hidden node (its object inactive) is never focused and never clicked: a pooled list entry
// that is not shown may still be bound to something stale.
// On a settings row or the tab strip, Left and Right change the value instead of moving. The settings screen
// adds its own ways: Down from the tabs enters the selected page, Down from a page's last row reaches the
// footer buttons, and Up (or a click) on a footer button returns to the row it was reached from.
#include "core/MenuUIState.h"
#include "core/Singleton.h"
#include "engine/input/KeyCode.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel {

class NimbrelButton;
class NimbrelNavigationElement;
class Scrollbar;

class UINavigationController : public Singleton<UINavigationController> {
public:
    static constexpr const char* TRACK_BUTTON_TAG = "Track Button";
    static constexpr const char* VIDEO_SETTINGS_TAG = "Video Settings";
    static constexpr const char* RATE_SETTINGS_TAG = "Rate Settings";
    static constexpr const char* MAP_RECTANGLE_TAG = "Map Rectangle";
    static constexpr float VIDEO_SETTINGS_SCROLL_STEP = 0.15f;
    static constexpr float RATE_SETTINGS_SCROLL_STEP = 0.1f;

    struct Defaults {
        NimbrelNavigationElement* MainMenu = nullptr;
        NimbrelNavigationElement* IngameMenu = nullptr;
        NimbrelNavigationElement* TrainingIngameMenu = nullptr;
        NimbrelNavigationElement* JoystickCalibration = nullptr;
        NimbrelNavigationElement* RadioOrJoystick = nullptr;
        // The tab strip; also where the footer returns to when the row it was reached from is not shown.
        NimbrelNavigationElement* Settings = nullptr;
        // The first row of each settings tab, in tab order.
        NimbrelNavigationElement* GeneralSettings = nullptr;
        NimbrelNavigationElement* DroneSettings = nullptr;
        NimbrelNavigationElement* VideoSettings = nullptr;
        NimbrelNavigationElement* RatesSettings = nullptr;
    };
    // Scene wiring.
    void SetDefaults(const Defaults& defaults);
    // The settings screen's footer; their clicks give the focus back to the settings default.
    void SetSettingsFooter(NimbrelButton* resetToFactory, NimbrelButton* apply, NimbrelButton* revert);
    void SetScrollbars(Scrollbar* mapRectangles, Scrollbar* trackButtons, Scrollbar* videoSettings,
                       Scrollbar* rateSettings);

    NimbrelNavigationElement* Current() const { return _current.Get(); }
    NimbrelNavigationElement* DefaultInitial() const { return _defaultInitial.Get(); }

    // Focuses the node: the old one's hover look ends, the node becomes the focused one and the default, and
    // its hover look begins. A hidden node leaves nothing focused.
    void UpdateDefaultInitial(NimbrelNavigationElement* node);
    void SelectUp();
    void SelectDown();
    void SelectLeft();
    void SelectRight();

    // Handlers.
    void OnNavigationElementHovered(NimbrelNavigationElement* node);
    void OnTransitionInDone(MenuUIState newState);
    void OnMessageWindowShown();
    void OnMessageWindowClosed();
    void UpdateChooseSceneDefaultInitial(NimbrelNavigationElement* firstMapRectangle, int mapRectangleCount);
    void UpdateChooseTrackDefaultInitial(NimbrelNavigationElement* firstTrackButton);
    void OnJoystickCalibrationStarted();
    void OnJoystickCalibrationCompleted();
    // A calibration ended early (the controller went away): its type choice is no longer offered.
    void OnJoystickCalibrationCanceled();
    void OnFooterButtonAction(NimbrelUIBase* button);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void Initialize() override;

private:
    enum class Direction { UP, DOWN, LEFT, RIGHT };
    void Move(Direction direction);
    // Left or Right handed to a value row or the tab strip; false when the focused node is neither.
    bool StepValue(Direction direction);
    void SettingsUp();
    void SettingsDown();
    bool IsFooter(NimbrelNavigationElement* node) const;
    NimbrelNavigationElement* SettingsReturnNode() const;
    void Subscribe(bool subscribe);
    void HookFooter(bool hook);
    void Scroll(Direction direction, NimbrelNavigationElement* node);
    void EndHover(NimbrelNavigationElement* node);
    void ClearFocus();
    void SetCurrent(NimbrelNavigationElement* node);
    static bool IsShown(NimbrelNavigationElement* node);

    Ref<Scrollbar> _mapRectangleScrollbar;
    Ref<Scrollbar> _trackButtonScrollbar;
    Ref<Scrollbar> _videoSettingsScrollbar;
    Ref<Scrollbar> _rateSettingsScrollbar;
    Ref<NimbrelNavigationElement> _mainMenuDefaultInitial;
    Ref<NimbrelNavigationElement> _ingameMenuDefaultInitial;
    Ref<NimbrelNavigationElement> _trainingIngameMenuDefaultInitial;
    Ref<NimbrelNavigationElement> _joystickCalibrationDefaultInitial;
    Ref<NimbrelNavigationElement> _viewRadioOrJoystickDefaultInitial;
    Ref<NimbrelNavigationElement> _settingsDefaultInitial;
    Ref<NimbrelNavigationElement> _generalSettingsDefaultInitial;
    Ref<NimbrelNavigationElement> _droneSettingsDefaultInitial;
    Ref<NimbrelNavigationElement> _videoSettingsDefaultInitial;
    Ref<NimbrelNavigationElement> _ratesSettingsDefaultInitial;
    Ref<NimbrelButton> _resetToFactoryButton;
    Ref<NimbrelButton> _applySettingsButton;
    Ref<NimbrelButton> _revertSettingsButton;
    KeyCode _inputReturn = KeyCode::RETURN;
    KeyCode _inputUp = KeyCode::UP_ARROW;
    KeyCode _inputLeft = KeyCode::LEFT_ARROW;
    KeyCode _inputDown = KeyCode::DOWN_ARROW;
    KeyCode _inputRight = KeyCode::RIGHT_ARROW;
    Ref<NimbrelNavigationElement> _current;
    Ref<NimbrelNavigationElement> _defaultInitial;
    Ref<NimbrelNavigationElement> _chooseSceneDefaultInitial;
    Ref<NimbrelNavigationElement> _chooseTrackDefaultInitial;
    int _mapRectangleCount = 0;
    // Whether the focused node's hover look is on: the pointer may have ended it meanwhile.
    bool _hoverShown = false;
    Ref<NimbrelUIBase> _hoverEndSource;
    Ref<NimbrelNavigationElement> _settingsTabs;
};

}  // namespace nimbrel
