/*
 * Declares the component that stands between the scene's row widgets and the settings records. The
 * scene passes its widgets in one bundle, and the class has a Ref member for each of them. Traffic
 * runs both ways: the update methods bring record values to the rows, and the row callbacks bring
 * a moved toggle or slider back as a change to one record. Stored and shown values can use
 * different scales, so the ranges at the top and the static converters belong together. Rows and
 * store events are connected and released through methods that take a bool.
 */
#pragma once
// The settings screen. Its rows show the applied settings and write every move at once into the settings
// store's edit copies, converting between what is shown and what is stored; the store compares the copies
// with the applied records and the screen shows Apply and Revert while they differ, and Revert to factory
// while no edit is pending and some applied value differs from its factory value. Leaving the screen drops
// the edits. While one of its see-through rows (post-processing, camera angle, field of view, fisheye) is
// hovered during a flight, the menu background lets the live picture through so the effect can be judged.
#include <functional>
#include <string>

#include "core/MenuUIState.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

// This header uses these types just through pointers, references and Ref, so forward declarations
// are enough. Code that reads a widget or a record needs the full header itself.
class NimbrelButton;
class NimbrelSliderElement;
class NimbrelToggleElement;
class NimbrelUIBase;
class RawImage;
class Text;
struct DroneSettings;
struct GeneralSettings;
struct RateSettings;
struct VideoSettings;

class SettingMenuView : public Component {
public:
    // A fraction despite the name: 0.2 stands for 20 percent and 1.0 for full resolution.
    static constexpr float MIN_RESOLUTION_PERCENTAGE = 0.2f;
    static constexpr float MAX_RESOLUTION_PERCENTAGE = 1.0f;
    // The motors have a higher floor than the general volume range: -40 dB is the bottom of the
    // motor scale but lies 30 dB above the general floor of -70. A decibel value therefore means
    // little without knowing which range it belongs to.
    static constexpr float MIN_MOTORS_DECIBEL_VALUE = -40.0f;
    static constexpr float MIN_DECIBEL_VALUE = -70.0f;
    static constexpr float MAX_DECIBEL_VALUE = 10.0f;
    // Volumes are shown from 0 to 100 but bounded in decibels, so a number must be converted
    // whenever it crosses over. A shown 50 taken as decibels would lie far above the 10 dB
    // ceiling.
    static constexpr float MIN_DISPLAY_VOLUME_VALUE = 0.0f;
    static constexpr float MAX_DISPLAY_VOLUME_VALUE = 100.0f;
    static constexpr float MIN_CAMERA_FOV = 60.0f;
    static constexpr float MAX_CAMERA_FOV = 120.0f;
    static constexpr float MIN_CAMERA_ANGLE = 0.0f;
    static constexpr float MAX_CAMERA_ANGLE = 90.0f;
    // RC rate reaches 3 while super rate and expo stop at 1. Halfway along an evenly spaced slider
    // is thus 1.5 for RC rate but 0.5 for the others, so a normalized position cannot stand in for
    // the value.
    static constexpr float RC_RATE_MIN_VALUE = 0.0f;
    static constexpr float RC_RATE_MAX_VALUE = 3.0f;
    static constexpr float SUPER_RATE_MIN_VALUE = 0.0f;
    static constexpr float SUPER_RATE_MAX_VALUE = 1.0f;
    static constexpr float RC_EXPO_MIN_VALUE = 0.0f;
    static constexpr float RC_EXPO_MAX_VALUE = 1.0f;
    // The stored floor is 0.5, not 0. Multiplying a stored amount by 100 would give 50 to 85
    // instead of the full displayed range of 0 to 100, so the floor has to be taken into account.
    static constexpr float MIN_FISHEYE_VALUE = 0.5f;
    static constexpr float MAX_FISHEYE_VALUE = 0.85f;
    static constexpr float MIN_DISPLAY_FISHEYE_VALUE = 0.0f;
    static constexpr float MAX_DISPLAY_FISHEYE_VALUE = 100.0f;
    // These bounds are integers, while the frame limiter's callback reports floats, so take care
    // with rounding when the two meet.
    static constexpr int MIN_FPS_LIMIT = 0;
    static constexpr int MAX_FPS_LIMIT = 360;

    // Static, so a listener needs no pointer to the screen to register, and the event lives on
    // when the screen is gone. A listener must remove itself before it is destroyed.
    static inline Event<> OnSeeThroughElementHover;
    // A listener that changes something on hover needs this event as well to undo it.
    static inline Event<> OnSeeThroughElementUnhover;

    // The rows, pictures, labels and buttons the scene hands over, in the order the screen fills the rows.
    struct Widgets {
        // The members default to null, so a widget the scene leaves unset arrives in SetWidgets as
        // a null pointer.
        NimbrelToggleElement* CameraNoise = nullptr;
        NimbrelToggleElement* Language = nullptr;
        NimbrelToggleElement* JoystickHUD = nullptr;
        NimbrelToggleElement* PostProcessing = nullptr;
        NimbrelToggleElement* LineAssistance = nullptr;
        NimbrelSliderElement* DroneMotors = nullptr;
        NimbrelToggleElement* FlightMode = nullptr;
        NimbrelSliderElement* CameraAngle = nullptr;
        NimbrelSliderElement* FieldOfView = nullptr;
        NimbrelSliderElement* CameraFisheyeAmount = nullptr;
        NimbrelSliderElement* ResolutionScaler = nullptr;
        NimbrelToggleElement* TextureQuality = nullptr;
        NimbrelToggleElement* AntiAliasing = nullptr;
        NimbrelToggleElement* AnisotropicFiltering = nullptr;
        NimbrelToggleElement* VSync = nullptr;
        NimbrelSliderElement* FrameLimiter = nullptr;
        NimbrelToggleElement* Shadows = nullptr;
        NimbrelToggleElement* ShadowsQuality = nullptr;
        NimbrelToggleElement* MaxLODValue = nullptr;
        NimbrelToggleElement* MotionBlur = nullptr;
        NimbrelToggleElement* RatesProfile = nullptr;
        NimbrelSliderElement* PitchRcRate = nullptr;
        NimbrelSliderElement* PitchSuperRate = nullptr;
        NimbrelSliderElement* PitchRcExpo = nullptr;
        NimbrelSliderElement* RollRcRate = nullptr;
        NimbrelSliderElement* RollSuperRate = nullptr;
        NimbrelSliderElement* RollRcExpo = nullptr;
        NimbrelSliderElement* YawRcRate = nullptr;
        NimbrelSliderElement* YawSuperRate = nullptr;
        NimbrelSliderElement* YawRcExpo = nullptr;
        // Throttle has this one slider, whereas pitch, roll and yaw have three each, which makes
        // ten rate sliders in all.
        NimbrelSliderElement* ThrottleSuperRate = nullptr;
        RawImage* PitchGraph = nullptr;
        RawImage* RollGraph = nullptr;
        RawImage* YawGraph = nullptr;
        RawImage* ThrottleGraph = nullptr;
        // There are maximum labels for three axes but graphs for four: throttle has no label to
        // fill.
        Text* PitchRateMaxValue = nullptr;
        Text* RollRateMaxValue = nullptr;
        Text* YawRateMaxValue = nullptr;
        NimbrelButton* ApplySettings = nullptr;
        NimbrelButton* RevertSettings = nullptr;
        NimbrelButton* RevertToFactory = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    // The flag picks the scale, because the drone motors start at -40 dB and the other volumes at
    // -70 dB. Passing the wrong one misplaces the same decibel value.
    static float DecibelsIntoPercentages(float decibels, bool droneMotors);
    static float FisheyeIntoPercentages(float fisheyeAmount);

    void UpdateUIWithCurrentlyValidatedData();
    void UpdateUIWithCurrentRateSettingsData();
    // The mode comes in as an argument, so the caller decides which mode the rows reflect.
    void UpdateUIWithCurrentFlightModeData(int flightMode);
    void CheckForFactorySettings();

    void OnEnable() override;
    void OnDisable() override;

    // Store, rates and menu handlers.
    void OnFileVerificationCompleted();
    void OnSettingsApplied();
    void OnSettingsReverted();
    void OnResetToFactory();
    // The flag carries the result of the store's comparison, so the screen need not compare
    // records itself.
    void OnAnySettingsChanged(bool containsChanges);
    void OnUnapliedRateSettingsChanged(bool rateProfileChange);
    void OnGraphsGenerated();
    void OnTransitionOutDone(MenuUIState state);

    // Row handlers, in fill order.
    void CameraNoiseValueChangedCallback(int index, const std::string& value);
    void LanguageValueChangedCallback(int index, const std::string& value);
    void JoystickHUDValueChangedCallback(int index, const std::string& value);
    void PostProcessingChangedCallback(int index, const std::string& value);
    void LineAssistanceValueChangedCallback(int index, const std::string& value);
    // Slider handlers receive two floats in this order: the position on the slider, then the value
    // in the row's own range. Swapping them still compiles.
    void DroneMotorsChangedCallback(float normalized, float value);
    void FlightModeChangedCallback(int index, const std::string& value);
    void CameraAngleChangedCallback(float normalized, float value);
    void FieldOfViewChangedCallback(float normalized, float value);
    void CameraFisheyeAmountChangedCallback(float normalized, float value);
    void ResolutionScalerChangedCallback(float normalized, float value);
    void TextureQualityChangedCallback(int index, const std::string& value);
    void AntiAliasingChangedCallback(int index, const std::string& value);
    void AnisotropicFilteringChangedCallback(int index, const std::string& value);
    void VSyncChangedCallback(int index, const std::string& value);
    void FrameLimiterChangedCallback(float normalized, float value);
    void ShadowsChangedCallback(int index, const std::string& value);
    void ShadowsQualityChangedCallback(int index, const std::string& value);
    void MaxLODValueChangedCallback(int index, const std::string& value);
    void MotionBlurChangedCallback(int index, const std::string& value);
    void RatesProfileChangedCallback(int index, const std::string& value);
    void PitchRcRateChangedCallback(float normalized, float value);
    void PitchSuperRateChangedCallback(float normalized, float value);
    void PitchRcExpoChangedCallback(float normalized, float value);
    void RollRcRateChangedCallback(float normalized, float value);
    void RollSuperRateChangedCallback(float normalized, float value);
    void RollRcExpoChangedCallback(float normalized, float value);
    void YawRcRateChangedCallback(float normalized, float value);
    void YawSuperRateChangedCallback(float normalized, float value);
    void YawRcExpoChangedCallback(float normalized, float value);
    void ThrottleSuperRateChangedCallback(float normalized, float value);

    // The pointer parameter is there to match the signature of the button's click event.
    void OnApplySettingsClickedCallback(NimbrelUIBase*);
    void OnRevertSettingsClickedCallback(NimbrelUIBase*);
    void OnRevertToFactorySettingsClickedCallback(NimbrelUIBase*);

    // The see-through rows' highlight hover.
    void OnSeeThroughRowHoverBeginCallback(NimbrelUIBase*);
    void OnSeeThroughRowHoverEndCallback(NimbrelUIBase*);

    bool RowsHooked() const { return _rowsHooked; }

private:
    // Declared without a body, so its contents can change without recompiling the users of this
    // header. Being nested, it may use the private members of the view.
    struct Wiring;

    // Takes the record as const, so filling the sliders cannot alter the rates it reads from.
    void FillRateSliders(const RateSettings& rates);
    void HookStoreEvents(bool hook);
    void HookRows(bool hook);
    // The four edit helpers take the change as a function on a mutable record, so a row callback
    // states just what it alters. The reference is meant for use during the call and should not be
    // kept.
    void EditGeneral(const std::function<void(GeneralSettings&)>& edit);
    void EditDrone(const std::function<void(DroneSettings&)>& edit);
    void EditVideo(const std::function<void(VideoSettings&)>& edit);
    void EditRates(const std::function<void(RateSettings&)>& edit);
    static void SetShown(NimbrelButton* button, bool shown);

    // These members follow the order of Widgets. A Ref has to be asked with Get() and can come
    // back null, so check the result before using it.
    Ref<NimbrelToggleElement> _nimbrelToggleElementCameraNoise;
    Ref<NimbrelToggleElement> _nimbrelToggleElementLanguage;
    Ref<NimbrelToggleElement> _nimbrelToggleElementJoystickHUD;
    Ref<NimbrelToggleElement> _nimbrelToggleElementPostProcessing;
    Ref<NimbrelToggleElement> _nimbrelToggleElementLineAssitance;
    Ref<NimbrelSliderElement> _nimbrelSliderElementDroneMotors;
    Ref<NimbrelToggleElement> _nimbrelToggleElementFlightMode;
    Ref<NimbrelSliderElement> _nimbrelSliderElementCameraAngle;
    Ref<NimbrelSliderElement> _nimbrelSliderElementFieldOfView;
    Ref<NimbrelSliderElement> _nimbrelSliderElementCameraFiyheyeAmount;
    Ref<NimbrelSliderElement> _nimbrelSliderElementResolutionScaler;
    Ref<NimbrelToggleElement> _nimbrelToggleElementTextureQuality;
    Ref<NimbrelToggleElement> _nimbrelToggleElementAntiAliasing;
    Ref<NimbrelToggleElement> _nimbrelToggleElementAnisotropicFiltering;
    Ref<NimbrelToggleElement> _nimbrelToggleElementVSync;
    Ref<NimbrelSliderElement> _nimbrelSliderElementFrameLimiter;
    Ref<NimbrelToggleElement> _nimbrelToggleElementShadows;
    Ref<NimbrelToggleElement> _nimbrelToggleElementShadowsQuality;
    Ref<NimbrelToggleElement> _nimbrelToggleElementMaxLODValue;
    Ref<NimbrelToggleElement> _nimbrelToggleElementMotionBlur;
    Ref<NimbrelToggleElement> _nimbrelToggleElementRatesProfile;
    Ref<NimbrelSliderElement> _nimbrelSliderElementPitchRcRate;
    Ref<NimbrelSliderElement> _nimbrelSliderElementPitchSuperRate;
    Ref<NimbrelSliderElement> _nimbrelSliderElementPitchRcExpo;
    Ref<NimbrelSliderElement> _nimbrelSliderElementRollRcRate;
    Ref<NimbrelSliderElement> _nimbrelSliderElementRollSuperRate;
    Ref<NimbrelSliderElement> _nimbrelSliderElementRollRcExpo;
    Ref<NimbrelSliderElement> _nimbrelSliderElementYawRcRate;
    Ref<NimbrelSliderElement> _nimbrelSliderElementYawSuperRate;
    Ref<NimbrelSliderElement> _nimbrelSliderElementYawRcExpo;
    Ref<NimbrelSliderElement> _nimbrelSliderElementThrottleSuperRate;
    Ref<RawImage> _rawImagePitchGraph;
    Ref<RawImage> _rawImageRollGraph;
    Ref<RawImage> _rawImageYawGraph;
    Ref<RawImage> _rawImageThrottleGraph;
    Ref<Text> _textPitchRateMaxValue;
    Ref<Text> _textRollRateMaxValue;
    Ref<Text> _textYawRateMaxValue;
    Ref<NimbrelButton> _nimbrelButtonApplySettings;
    Ref<NimbrelButton> _nimbrelButtonRevertSettings;
    Ref<NimbrelButton> _nimbrelButtonRevertToFactory;
    // False until the rows are connected, which lets a caller tell through RowsHooked() whether
    // moving a row will reach the handlers.
    bool _rowsHooked = false;
};

}  // namespace nimbrel
