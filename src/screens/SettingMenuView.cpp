/*
 * Joins the rows of the settings screen to the settings store, in both directions. Rows are filled
 * from the applied records; a changed row calls its handler, which goes through one of the Edit
 * wrappers and puts a changed copy into the store's unapplied record. The store's events then come
 * back here to switch the buttons and refresh related rows. The Apply and Revert buttons, or
 * leaving the screen, settle what becomes of the edits. Rows are filled before they are first
 * hooked, and _rowsHooked remembers which state they are in.
 */
#include "screens/SettingMenuView.h"

#include "controls/JoystickManager.h"
#include "core/MenuUIManager.h"
#include "core/SettingsManager.h"
#include "drone/RatesManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "training/TrainingManager.h"
#include "widgets/ButtonClickTable.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/NimbrelSliderElement.h"
#include "widgets/NimbrelToggleElement.h"
#include "widgets/RowEventTable.h"

namespace nimbrel {
namespace {

// Used where a player's action would be lost without a store, so the loss is logged. The refresh
// methods ask for the instance directly and return quietly, since they have nothing to lose.
SettingsManager* Store() {
    SettingsManager* store = SettingsManager::Instance();
    if (!store) Log::Error("SettingMenuView :: no settings store; the edit is dropped");
    return store;
}

// The two overloads take the null check off the callers: a row that the scene does not have is
// skipped and the others are still filled.
void Fill(NimbrelToggleElement* row, int index, const OptionTable& options) {
    if (row) row->FillWithData(index, options);
}
void Fill(NimbrelSliderElement* row, float left, float right, float current) {
    if (row) row->FillWithData(left, right, current);
}

// An edit goes through the setter on a copy, so the store's change checks see the old and the new record.
template <class Settings>
void EditUnapplied(SettingsManager* store, Settings& (SettingsManager::*unapplied)(),
                   void (SettingsManager::*setUnapplied)(const Settings&),
                   const std::function<void(Settings&)>& edit) {
    // Store() has already logged the missing store, so the edit ends here without a second
    // message.
    if (!store) return;
    Settings settings = (store->*unapplied)();
    edit(settings);
    (store->*setUnapplied)(settings);
}

}  // namespace

// Set the widgets before the rows are hooked: the wiring tables name these members, not the
// widgets, and the widget is looked up through them at the time of hooking. A widget left null
// simply has no row, button, picture or label on this screen.
void SettingMenuView::SetWidgets(const Widgets& w) {
    _nimbrelToggleElementCameraNoise = w.CameraNoise;
    _nimbrelToggleElementLanguage = w.Language;
    _nimbrelToggleElementJoystickHUD = w.JoystickHUD;
    _nimbrelToggleElementPostProcessing = w.PostProcessing;
    _nimbrelToggleElementLineAssitance = w.LineAssistance;
    _nimbrelSliderElementDroneMotors = w.DroneMotors;
    _nimbrelToggleElementFlightMode = w.FlightMode;
    _nimbrelSliderElementCameraAngle = w.CameraAngle;
    _nimbrelSliderElementFieldOfView = w.FieldOfView;
    _nimbrelSliderElementCameraFiyheyeAmount = w.CameraFisheyeAmount;
    _nimbrelSliderElementResolutionScaler = w.ResolutionScaler;
    _nimbrelToggleElementTextureQuality = w.TextureQuality;
    _nimbrelToggleElementAntiAliasing = w.AntiAliasing;
    _nimbrelToggleElementAnisotropicFiltering = w.AnisotropicFiltering;
    _nimbrelToggleElementVSync = w.VSync;
    _nimbrelSliderElementFrameLimiter = w.FrameLimiter;
    _nimbrelToggleElementShadows = w.Shadows;
    _nimbrelToggleElementShadowsQuality = w.ShadowsQuality;
    _nimbrelToggleElementMaxLODValue = w.MaxLODValue;
    _nimbrelToggleElementMotionBlur = w.MotionBlur;
    _nimbrelToggleElementRatesProfile = w.RatesProfile;
    _nimbrelSliderElementPitchRcRate = w.PitchRcRate;
    _nimbrelSliderElementPitchSuperRate = w.PitchSuperRate;
    _nimbrelSliderElementPitchRcExpo = w.PitchRcExpo;
    _nimbrelSliderElementRollRcRate = w.RollRcRate;
    _nimbrelSliderElementRollSuperRate = w.RollSuperRate;
    _nimbrelSliderElementRollRcExpo = w.RollRcExpo;
    _nimbrelSliderElementYawRcRate = w.YawRcRate;
    _nimbrelSliderElementYawSuperRate = w.YawSuperRate;
    _nimbrelSliderElementYawRcExpo = w.YawRcExpo;
    _nimbrelSliderElementThrottleSuperRate = w.ThrottleSuperRate;
    _rawImagePitchGraph = w.PitchGraph;
    _rawImageRollGraph = w.RollGraph;
    _rawImageYawGraph = w.YawGraph;
    _rawImageThrottleGraph = w.ThrottleGraph;
    _textPitchRateMaxValue = w.PitchRateMaxValue;
    _textRollRateMaxValue = w.RollRateMaxValue;
    _textYawRateMaxValue = w.YawRateMaxValue;
    _nimbrelButtonApplySettings = w.ApplySettings;
    _nimbrelButtonRevertSettings = w.RevertSettings;
    _nimbrelButtonRevertToFactory = w.RevertToFactory;
}

// Maps the range from the lower end to MAX_DECIBEL_VALUE linearly onto 0 to 100: the lower end
// gives 0, the midpoint 50 and the upper end 100. The motors have a lower end of their own, which
// the flag selects. Nothing is clamped, so a level below the lower end comes out negative.
float SettingMenuView::DecibelsIntoPercentages(float decibels, bool droneMotors) {
    const float min = droneMotors ? MIN_MOTORS_DECIBEL_VALUE : MIN_DECIBEL_VALUE;
    return (decibels - min) / (MAX_DECIBEL_VALUE - min) * 100.0f;
}

// The same linear mapping for the fisheye: an amount a quarter of the way from MIN_FISHEYE_VALUE
// to MAX_FISHEYE_VALUE gives 25. CameraFisheyeAmountChangedCallback turns it back, and the two
// agree only while MAX_DISPLAY_FISHEYE_VALUE is the 100 used here.
float SettingMenuView::FisheyeIntoPercentages(float fisheyeAmount) {
    return (fisheyeAmount - MIN_FISHEYE_VALUE) / (MAX_FISHEYE_VALUE - MIN_FISHEYE_VALUE) * 100.0f;
}

// One list serves both hooking and unhooking, so an event added here is also released in
// OnDisable. The events belong to other classes, and a hook left behind would keep calling a
// disabled screen.
void SettingMenuView::HookStoreEvents(bool hook) {
    using V = SettingMenuView;
    SettingsManager::OnFileVerificationCompleted.Hook(this, &V::OnFileVerificationCompleted, hook);
    SettingsManager::OnSettingsApplied.Hook(this, &V::OnSettingsApplied, hook);
    SettingsManager::OnSettingsReverted.Hook(this, &V::OnSettingsReverted, hook);
    SettingsManager::OnResetToFactory.Hook(this, &V::OnResetToFactory, hook);
    SettingsManager::OnAnySettingsChanged.Hook(this, &V::OnAnySettingsChanged, hook);
    SettingsManager::OnUnapliedRateSettingsChanged.Hook(this, &V::OnUnapliedRateSettingsChanged, hook);
    // Flight mode and training rates can change without a row of this screen being touched, so
    // both refresh their rows through events of their own.
    JoystickManager::OnFlightModeChanged.Hook(this, &V::UpdateUIWithCurrentFlightModeData, hook);
    RatesManager::OnGraphsGenerated.Hook(this, &V::OnGraphsGenerated, hook);
    TrainingManager::OnRateSettingsChanged.Hook(this, &V::UpdateUIWithCurrentRateSettingsData, hook);
    MenuUIManager::OnTransitionOutDone.Hook(this, &V::OnTransitionOutDone, hook);
}

void SettingMenuView::OnEnable() {
    HookStoreEvents(true);
    // A screen enabled after the start-up verification (a rebuilt menu) shows and hooks at once.
    if (!_rowsHooked)
        if (SettingsManager* store = SettingsManager::Instance(); store && store->IsVerified())
            OnFileVerificationCompleted();
}

// Unhooking the rows also clears _rowsHooked, and that is what makes the next OnEnable refill and
// hook them again when the store is already verified.
void SettingMenuView::OnDisable() {
    HookStoreEvents(false);
    HookRows(false);
}

// The rows and buttons with their handlers, in fill order, and the rows that let the live picture through
// while hovered.
struct SettingMenuView::Wiring {
    using V = SettingMenuView;
    // Handlers get the index and the text of the chosen option. The rows are given as member
    // pointers, so the table can be a compile-time constant shared by all instances of the screen.
    // A new option row needs an entry here as well as a Fill, or its changes never reach the
    // store.
    static constexpr RowEventHandler<V, NimbrelToggleElement, int, const std::string&> OPTION_ROWS[] = {
        {&V::_nimbrelToggleElementCameraNoise, &V::CameraNoiseValueChangedCallback},
        {&V::_nimbrelToggleElementLanguage, &V::LanguageValueChangedCallback},
        {&V::_nimbrelToggleElementJoystickHUD, &V::JoystickHUDValueChangedCallback},
        {&V::_nimbrelToggleElementPostProcessing, &V::PostProcessingChangedCallback},
        {&V::_nimbrelToggleElementLineAssitance, &V::LineAssistanceValueChangedCallback},
        {&V::_nimbrelToggleElementFlightMode, &V::FlightModeChangedCallback},
        {&V::_nimbrelToggleElementTextureQuality, &V::TextureQualityChangedCallback},
        {&V::_nimbrelToggleElementAntiAliasing, &V::AntiAliasingChangedCallback},
        {&V::_nimbrelToggleElementAnisotropicFiltering, &V::AnisotropicFilteringChangedCallback},
        {&V::_nimbrelToggleElementVSync, &V::VSyncChangedCallback},
        {&V::_nimbrelToggleElementShadows, &V::ShadowsChangedCallback},
        {&V::_nimbrelToggleElementShadowsQuality, &V::ShadowsQualityChangedCallback},
        {&V::_nimbrelToggleElementMaxLODValue, &V::MaxLODValueChangedCallback},
        {&V::_nimbrelToggleElementMotionBlur, &V::MotionBlurChangedCallback},
        {&V::_nimbrelToggleElementRatesProfile, &V::RatesProfileChangedCallback},
    };
    // Sliders send two numbers, and the handlers use only the second, the value between the
    // slider's ends.
    static constexpr RowEventHandler<V, NimbrelSliderElement, float, float> SLIDER_ROWS[] = {
        {&V::_nimbrelSliderElementDroneMotors, &V::DroneMotorsChangedCallback},
        {&V::_nimbrelSliderElementCameraAngle, &V::CameraAngleChangedCallback},
        {&V::_nimbrelSliderElementFieldOfView, &V::FieldOfViewChangedCallback},
        {&V::_nimbrelSliderElementCameraFiyheyeAmount, &V::CameraFisheyeAmountChangedCallback},
        {&V::_nimbrelSliderElementResolutionScaler, &V::ResolutionScalerChangedCallback},
        {&V::_nimbrelSliderElementFrameLimiter, &V::FrameLimiterChangedCallback},
        {&V::_nimbrelSliderElementPitchRcRate, &V::PitchRcRateChangedCallback},
        {&V::_nimbrelSliderElementPitchSuperRate, &V::PitchSuperRateChangedCallback},
        {&V::_nimbrelSliderElementPitchRcExpo, &V::PitchRcExpoChangedCallback},
        {&V::_nimbrelSliderElementRollRcRate, &V::RollRcRateChangedCallback},
        {&V::_nimbrelSliderElementRollSuperRate, &V::RollSuperRateChangedCallback},
        {&V::_nimbrelSliderElementRollRcExpo, &V::RollRcExpoChangedCallback},
        {&V::_nimbrelSliderElementYawRcRate, &V::YawRcRateChangedCallback},
        {&V::_nimbrelSliderElementYawSuperRate, &V::YawSuperRateChangedCallback},
        {&V::_nimbrelSliderElementYawRcExpo, &V::YawRcExpoChangedCallback},
        {&V::_nimbrelSliderElementThrottleSuperRate, &V::ThrottleSuperRateChangedCallback},
    };
    // These three act on the store as a whole, not on a single record.
    static constexpr ButtonClickHandler<V> BUTTONS[] = {
        {&V::_nimbrelButtonApplySettings, &V::OnApplySettingsClickedCallback},
        {&V::_nimbrelButtonRevertSettings, &V::OnRevertSettingsClickedCallback},
        {&V::_nimbrelButtonRevertToFactory, &V::OnRevertToFactorySettingsClickedCallback},
    };
    // A row listed here must also offer OptionElement(), since the hover events are taken from
    // that element.
    static constexpr Ref<NimbrelToggleElement> V::*SEE_THROUGH_OPTION_ROWS[] = {
        &V::_nimbrelToggleElementPostProcessing,
    };
    static constexpr Ref<NimbrelSliderElement> V::*SEE_THROUGH_SLIDER_ROWS[] = {
        &V::_nimbrelSliderElementCameraAngle,
        &V::_nimbrelSliderElementFieldOfView,
        &V::_nimbrelSliderElementCameraFiyheyeAmount,
    };

    // Written as a template because toggle and slider rows are unrelated types to this code; it
    // needs only their OptionElement(). The array length N is deduced, so the lists can grow
    // without a count to maintain. A missing row, or one without an option element, is passed
    // over.
    template <class Row, std::size_t N>
    static void HookSeeThrough(V& view, Ref<Row> V::*const (&rows)[N], bool hook) {
        for (Ref<Row> V::*row : rows)
            if (Row* widget = (view.*row).Get())
                if (NimbrelOptionElement* option = widget->OptionElement()) {
                    option->OnHoverBegin.Hook(&view, &V::OnSeeThroughRowHoverBeginCallback, hook);
                    option->OnHoverEnd.Hook(&view, &V::OnSeeThroughRowHoverEndCallback, hook);
                }
    }
};

void SettingMenuView::HookRows(bool hook) {
    // Asking for the current state does nothing. Verification may complete while the rows are
    // already hooked, and without this check each handler would be hooked a second time.
    if (hook == _rowsHooked) return;
    _rowsHooked = hook;
    HookRowEvents(*this, Wiring::OPTION_ROWS, &NimbrelToggleElement::OnValueChanged, hook);
    HookRowEvents(*this, Wiring::SLIDER_ROWS, &NimbrelSliderElement::OnSliderValueChanged, hook);
    HookClicksAnimated(*this, Wiring::BUTTONS, hook);
    Wiring::HookSeeThrough(*this, Wiring::SEE_THROUGH_OPTION_ROWS, hook);
    Wiring::HookSeeThrough(*this, Wiring::SEE_THROUGH_SLIDER_ROWS, hook);
}

// Shows the applied records, not the unapplied copies, so edits in progress disappear from the
// rows. That is why it suits verification, revert and factory reset, but not the answer to a
// single edit. Without a store the rows keep what they show.
void SettingMenuView::UpdateUIWithCurrentlyValidatedData() {
    SettingsManager* store = SettingsManager::Instance();
    if (!store) return;
    const GeneralSettings& general = store->GeneralSettings();
    const DroneSettings& drone = store->DroneSettings();
    const VideoSettings& video = store->VideoSettings();
    Fill(_nimbrelToggleElementCameraNoise.Get(), general.CameraNoise, GeneralSettings::CameraNoiseOptions);
    Fill(_nimbrelToggleElementLanguage.Get(), general.Language, GeneralSettings::LangaugeOptions);
    Fill(_nimbrelToggleElementJoystickHUD.Get(), general.JoystickHUD, GeneralSettings::JoystickHUDOptions);
    Fill(_nimbrelToggleElementPostProcessing.Get(), general.PostProcessing,
         GeneralSettings::PostProcessingOptions);
    Fill(_nimbrelToggleElementLineAssitance.Get(), general.LineAssistance,
         GeneralSettings::LineAssistanceOptions);
    // The record holds decibels and the slider shows percent. The true flag picks the motors' own
    // lower end, the same one DroneMotorsChangedCallback uses on the way back.
    Fill(_nimbrelSliderElementDroneMotors.Get(), MIN_DISPLAY_VOLUME_VALUE, MAX_DISPLAY_VOLUME_VALUE,
         DecibelsIntoPercentages(general.DroneMotors, true));
    Fill(_nimbrelToggleElementFlightMode.Get(), drone.FlightMode, DroneSettings::FlightModeOptions);
    Fill(_nimbrelSliderElementCameraAngle.Get(), MIN_CAMERA_ANGLE, MAX_CAMERA_ANGLE, drone.CameraAngle);
    Fill(_nimbrelSliderElementFieldOfView.Get(), MIN_CAMERA_FOV, MAX_CAMERA_FOV, drone.CameraFieldOfView);
    Fill(_nimbrelSliderElementCameraFiyheyeAmount.Get(), MIN_DISPLAY_FISHEYE_VALUE, MAX_DISPLAY_FISHEYE_VALUE,
         FisheyeIntoPercentages(drone.CameraFisheyeAmount));
    Fill(_nimbrelSliderElementResolutionScaler.Get(), MIN_RESOLUTION_PERCENTAGE, MAX_RESOLUTION_PERCENTAGE,
         video.ResolutionScaler);
    Fill(_nimbrelToggleElementTextureQuality.Get(), video.TextureQuality,
         VideoSettings::TextureQualityOptions);
    Fill(_nimbrelToggleElementAntiAliasing.Get(), video.AntiAliasing, VideoSettings::AntiAliasingOptions);
    Fill(_nimbrelToggleElementAnisotropicFiltering.Get(), video.AnisotropicFiltering,
         VideoSettings::AnisotorpicFiltertingOptions);
    Fill(_nimbrelToggleElementVSync.Get(), video.VerticalSync, VideoSettings::VerticalSyncOptions);
    // The limit is a whole number in the record, but the slider works in floats, so both ends and
    // the value are converted.
    Fill(_nimbrelSliderElementFrameLimiter.Get(), static_cast<float>(MIN_FPS_LIMIT),
         static_cast<float>(MAX_FPS_LIMIT), static_cast<float>(video.FrameLimiter));
    Fill(_nimbrelToggleElementShadows.Get(), video.Shadows, VideoSettings::ShadowsOptions);
    Fill(_nimbrelToggleElementShadowsQuality.Get(), video.ShadowsQuality,
         VideoSettings::ShadowsQualityOptions);
    Fill(_nimbrelToggleElementMaxLODValue.Get(), video.MaxLevelOfDetailValue,
         VideoSettings::MaxLODValueOptions);
    Fill(_nimbrelToggleElementMotionBlur.Get(), video.MotionBlur, VideoSettings::MotionBlurOptions);
    const RateSettings& rates = store->RateSettings();
    // The profile row comes before the rate sliders: filling it can write its index back and bring
    // in a preset's numbers, and the sliders filled afterwards end up showing the applied ones.
    Fill(_nimbrelToggleElementRatesProfile.Get(), rates.RateProfile, RateSettings::RateProfileOptions);
    FillRateSliders(rates);
}

// Takes the record as a parameter because callers differ: the refreshes pass the applied rates,
// while a profile change passes the unapplied ones. Pitch, roll and yaw have three sliders each;
// throttle has only the super rate.
void SettingMenuView::FillRateSliders(const RateSettings& rates) {
    Fill(_nimbrelSliderElementPitchRcRate.Get(), RC_RATE_MIN_VALUE, RC_RATE_MAX_VALUE,
         rates.PitchRate.RCRate);
    Fill(_nimbrelSliderElementPitchSuperRate.Get(), SUPER_RATE_MIN_VALUE, SUPER_RATE_MAX_VALUE,
         rates.PitchRate.SuperRate);
    Fill(_nimbrelSliderElementPitchRcExpo.Get(), RC_EXPO_MIN_VALUE, RC_EXPO_MAX_VALUE,
         rates.PitchRate.RCExpo);
    Fill(_nimbrelSliderElementRollRcRate.Get(), RC_RATE_MIN_VALUE, RC_RATE_MAX_VALUE, rates.RollRate.RCRate);
    Fill(_nimbrelSliderElementRollSuperRate.Get(), SUPER_RATE_MIN_VALUE, SUPER_RATE_MAX_VALUE,
         rates.RollRate.SuperRate);
    Fill(_nimbrelSliderElementRollRcExpo.Get(), RC_EXPO_MIN_VALUE, RC_EXPO_MAX_VALUE, rates.RollRate.RCExpo);
    Fill(_nimbrelSliderElementYawRcRate.Get(), RC_RATE_MIN_VALUE, RC_RATE_MAX_VALUE, rates.YawRate.RCRate);
    Fill(_nimbrelSliderElementYawSuperRate.Get(), SUPER_RATE_MIN_VALUE, SUPER_RATE_MAX_VALUE,
         rates.YawRate.SuperRate);
    Fill(_nimbrelSliderElementYawRcExpo.Get(), RC_EXPO_MIN_VALUE, RC_EXPO_MAX_VALUE, rates.YawRate.RCExpo);
    Fill(_nimbrelSliderElementThrottleSuperRate.Get(), SUPER_RATE_MIN_VALUE, SUPER_RATE_MAX_VALUE,
         rates.ThrottleRate.SuperRate);
}

void SettingMenuView::UpdateUIWithCurrentRateSettingsData() {
    SettingsManager* store = SettingsManager::Instance();
    if (!store) return;
    // The applied rates were swapped under the screen (training flies its own preset and then restores the
    // pilot's). Refilling the profile row writes its index back, and a preset index copies that preset into
    // the edit copy; a stale edit copy would then keep the preset's numbers under the pilot's Custom profile
    // and fly them, and Apply would save them. The rate edits are dropped first, so the edit copy is exactly
    // the applied rates before the rows are refilled.
    store->RevertRateSettings();
    // Read after the revert, so that the rows and the edit copy start from the same numbers.
    const RateSettings& rates = store->RateSettings();
    Fill(_nimbrelToggleElementRatesProfile.Get(), rates.RateProfile, RateSettings::RateProfileOptions);
    FillRateSliders(rates);
    // Done last, because the refill can raise change events, and OnAnySettingsChanged hides the
    // factory button.
    CheckForFactorySettings();
}

// The mode sent with the event is ignored; the row shows what the store's applied drone record
// holds. Only this one row is refilled, so the other rows keep the edits they show.
void SettingMenuView::UpdateUIWithCurrentFlightModeData(int) {
    SettingsManager* store = SettingsManager::Instance();
    if (!store) return;
    Fill(_nimbrelToggleElementFlightMode.Get(), store->DroneSettings().FlightMode,
         DroneSettings::FlightModeOptions);
    CheckForFactorySettings();
}

// Switches the button's whole game object, so a hidden button is inactive and not merely dimmed. A
// missing button is skipped.
void SettingMenuView::SetShown(NimbrelButton* button, bool shown) {
    if (button) button->GetGameObject()->SetActive(shown);
}

// The store decides whether a reset would change something. With no store the button is hidden,
// since a click could do nothing.
void SettingMenuView::CheckForFactorySettings() {
    SettingsManager* store = SettingsManager::Instance();
    SetShown(_nimbrelButtonRevertToFactory.Get(), store && store->IsFactoryResetPossible());
}

// The first fill runs with the rows still unhooked, so putting the stored values into the widgets
// is not mistaken for edits by the player. Hooking first would send the filled values back to the
// store through the handlers.
void SettingMenuView::OnFileVerificationCompleted() {
    UpdateUIWithCurrentlyValidatedData();
    HookRows(true);
}

// The rows already show the values just applied, so only the buttons change: there is nothing left
// to apply or revert, and the new applied state may differ from the factory one.
void SettingMenuView::OnSettingsApplied() {
    SetShown(_nimbrelButtonApplySettings.Get(), false);
    SetShown(_nimbrelButtonRevertSettings.Get(), false);
    CheckForFactorySettings();
}

// The rows still show the dropped edits and have to be refilled. The button check follows the
// refill because change events raised by it would hide the factory button again.
void SettingMenuView::OnSettingsReverted() {
    UpdateUIWithCurrentlyValidatedData();
    CheckForFactorySettings();
}

// Only the rows are refreshed here; the buttons are left to the applied, reverted and changed
// handlers.
void SettingMenuView::OnResetToFactory() {
    UpdateUIWithCurrentlyValidatedData();
}

// The factory button is hidden whatever the flag says. It returns through CheckForFactorySettings,
// which the applied, reverted, flight mode and training rate handlers call. Apply and Revert
// follow the flag, so they go away when an edit is taken back by hand.
void SettingMenuView::OnAnySettingsChanged(bool containsChanges) {
    SetShown(_nimbrelButtonRevertToFactory.Get(), false);
    SetShown(_nimbrelButtonApplySettings.Get(), containsChanges);
    SetShown(_nimbrelButtonRevertSettings.Get(), containsChanges);
}

// Keeps the profile row and the rate sliders in step by refilling only the side the player did not
// touch. A new profile brings new numbers into the sliders; a moved slider may change which
// profile the record counts as, so the profile row is refreshed. Both read the unapplied record,
// since the applied one does not have the edit yet.
void SettingMenuView::OnUnapliedRateSettingsChanged(bool rateProfileChange) {
    SettingsManager* store = SettingsManager::Instance();
    if (!store) return;
    const RateSettings& edited = store->UnapliedRateSettings();
    if (rateProfileChange) {
        FillRateSliders(edited);
    } else {
        Fill(_nimbrelToggleElementRatesProfile.Get(), edited.RateProfile, RateSettings::RateProfileOptions);
    }
}

void SettingMenuView::OnGraphsGenerated() {
    // The pictures are the rates manager's render targets, drawn by its graph cameras every frame; a graph
    // gets its target on the first rebuild, so the pictures are bound here. The labels give full stick.
    RatesManager* rates = RatesManager::Instance();
    if (!rates) return;
    auto bind = [](RawImage* picture, RateLineRendererGraph& graph) {
        // The texture is set only when it differs, so repeated rebuilds leave a picture that is
        // already bound alone.
        if (picture && picture->GetTexture() != graph.RenderTextureGraph)
            picture->SetTexture(graph.RenderTextureGraph);
    };
    bind(_rawImagePitchGraph.Get(), rates->RateLineGraphPitch());
    bind(_rawImageRollGraph.Get(), rates->RateLineGraphRoll());
    bind(_rawImageYawGraph.Get(), rates->RateLineGraphYaw());
    bind(_rawImageThrottleGraph.Get(), rates->RateLineGraphThrottle());
    auto label = [](Text* text, float degreesPerSecond) {
        if (text) text->SetText(FormatNumber(degreesPerSecond, "F0") + " \u00B0/s");
    };
    // Throttle has a picture but no label, as it has no turn rate to give in degrees per second.
    label(_textPitchRateMaxValue.Get(), rates->MaxPitchValue());
    label(_textRollRateMaxValue.Get(), rates->MaxRollValue());
    label(_textYawRateMaxValue.Get(), rates->MaxYawValue());
}

void SettingMenuView::OnTransitionOutDone(MenuUIState state) {
    // The event is raised for other menu screens too, and their closing must not touch the edits
    // made here.
    if (state != MenuUIState::SETTING_MENU_SCREEN) return;
    // Edits that were not applied are dropped once the screen has gone. After an Apply there is
    // nothing left to drop.
    if (SettingsManager* store = SettingsManager::Instance()) store->RevertSettings();
}

// The four wrappers each tie a record type to its own getter and setter. The template deduces the
// type from the getter, the setter and the edit together, so pairing one record's getter with
// another's setter does not compile. The edit runs before the call returns, which is why handlers
// can pass short lambdas.
void SettingMenuView::EditGeneral(const std::function<void(GeneralSettings&)>& edit) {
    EditUnapplied(Store(), &SettingsManager::UnapliedGeneralSettings,
                  &SettingsManager::SetUnapliedGeneralSettings, edit);
}
void SettingMenuView::EditDrone(const std::function<void(DroneSettings&)>& edit) {
    EditUnapplied(Store(), &SettingsManager::UnapliedDroneSettings,
                  &SettingsManager::SetUnapliedDroneSettings, edit);
}
void SettingMenuView::EditVideo(const std::function<void(VideoSettings&)>& edit) {
    EditUnapplied(Store(), &SettingsManager::UnapliedVideoSettings,
                  &SettingsManager::SetUnapliedVideoSettings, edit);
}
void SettingMenuView::EditRates(const std::function<void(RateSettings&)>& edit) {
    EditUnapplied(Store(), &SettingsManager::UnapliedRateSettings, &SettingsManager::SetUnapliedRateSettings,
                  edit);
}

// The record stores the position in the option table, not the text. The order of the options is
// therefore part of what a stored index means: moving an entry in the table changes the choice
// shown for existing settings.
void SettingMenuView::CameraNoiseValueChangedCallback(int index, const std::string&) {
    EditGeneral([index](GeneralSettings& s) { s.CameraNoise = index; });
}
void SettingMenuView::LanguageValueChangedCallback(int index, const std::string&) {
    EditGeneral([index](GeneralSettings& s) { s.Language = index; });
}
void SettingMenuView::JoystickHUDValueChangedCallback(int index, const std::string&) {
    EditGeneral([index](GeneralSettings& s) { s.JoystickHUD = index; });
}
void SettingMenuView::PostProcessingChangedCallback(int index, const std::string&) {
    EditGeneral([index](GeneralSettings& s) { s.PostProcessing = index; });
}
void SettingMenuView::LineAssistanceValueChangedCallback(int index, const std::string&) {
    EditGeneral([index](GeneralSettings& s) { s.LineAssistance = index; });
}
// The flight mode belongs to the drone record although its row is an option row like the general
// ones, so the edit counts as a drone change.
void SettingMenuView::FlightModeChangedCallback(int index, const std::string&) {
    EditDrone([index](DroneSettings& s) { s.FlightMode = index; });
}
void SettingMenuView::TextureQualityChangedCallback(int index, const std::string&) {
    EditVideo([index](VideoSettings& s) { s.TextureQuality = index; });
}
void SettingMenuView::AntiAliasingChangedCallback(int index, const std::string&) {
    EditVideo([index](VideoSettings& s) { s.AntiAliasing = index; });
}
void SettingMenuView::AnisotropicFilteringChangedCallback(int index, const std::string&) {
    EditVideo([index](VideoSettings& s) { s.AnisotropicFiltering = index; });
}
// The field is named VerticalSync in the record; UpdateUIWithCurrentlyValidatedData fills the row
// from the same field, and the two must stay paired.
void SettingMenuView::VSyncChangedCallback(int index, const std::string&) {
    EditVideo([index](VideoSettings& s) { s.VerticalSync = index; });
}
void SettingMenuView::ShadowsChangedCallback(int index, const std::string&) {
    EditVideo([index](VideoSettings& s) { s.Shadows = index; });
}
void SettingMenuView::ShadowsQualityChangedCallback(int index, const std::string&) {
    EditVideo([index](VideoSettings& s) { s.ShadowsQuality = index; });
}
// Stores the option's index, not a level of detail value, under the record's longer field name.
void SettingMenuView::MaxLODValueChangedCallback(int index, const std::string&) {
    EditVideo([index](VideoSettings& s) { s.MaxLevelOfDetailValue = index; });
}
void SettingMenuView::MotionBlurChangedCallback(int index, const std::string&) {
    EditVideo([index](VideoSettings& s) { s.MotionBlur = index; });
}
// Only the profile index is written here. The store brings in the numbers of a preset, and
// OnUnapliedRateSettingsChanged then moves the sliders to match.
void SettingMenuView::RatesProfileChangedCallback(int index, const std::string&) {
    EditRates([index](RateSettings& s) { s.RateProfile = index; });
}

// The sliders report the value within their ends; the motor volume and the fisheye are shown in percent.
void SettingMenuView::DroneMotorsChangedCallback(float, float value) {
    EditGeneral([value](GeneralSettings& s) {
        // Reverses DecibelsIntoPercentages with the motors flag: 0 gives the motors' lower end,
        // half of the display maximum gives the midpoint and the full maximum gives
        // MAX_DECIBEL_VALUE. Both directions must use the same lower end, or the slider would jump
        // when it is refilled. They also agree only while MAX_DISPLAY_VOLUME_VALUE is 100.
        s.DroneMotors = MIN_MOTORS_DECIBEL_VALUE +
                        (MAX_DECIBEL_VALUE - MIN_MOTORS_DECIBEL_VALUE) * (value / MAX_DISPLAY_VOLUME_VALUE);
    });
}
// Camera angle and field of view are stored in the unit the slider shows, so no conversion is
// needed.
void SettingMenuView::CameraAngleChangedCallback(float, float value) {
    EditDrone([value](DroneSettings& s) { s.CameraAngle = value; });
}
void SettingMenuView::FieldOfViewChangedCallback(float, float value) {
    EditDrone([value](DroneSettings& s) { s.CameraFieldOfView = value; });
}
void SettingMenuView::CameraFisheyeAmountChangedCallback(float, float value) {
    EditDrone([value](DroneSettings& s) {
        // Goes from the shown percentage back to the stored amount: 0 gives MIN_FISHEYE_VALUE, and
        // MAX_DISPLAY_FISHEYE_VALUE gives MAX_FISHEYE_VALUE. It has to remain the inverse of
        // FisheyeIntoPercentages, because a refill passes the stored amount through that method.
        s.CameraFisheyeAmount =
            MIN_FISHEYE_VALUE + (MAX_FISHEYE_VALUE - MIN_FISHEYE_VALUE) * (value / MAX_DISPLAY_FISHEYE_VALUE);
    });
}
// Stored as the percentage itself, not as a fraction; the fill passes it back to the slider
// unchanged.
void SettingMenuView::ResolutionScalerChangedCallback(float, float value) {
    EditVideo([value](VideoSettings& s) { s.ResolutionScaler = value; });
}
void SettingMenuView::FrameLimiterChangedCallback(float, float value) {
    // The cast drops the fraction and does not round, so a slider value of 59.9 is stored as 59.
    EditVideo([value](VideoSettings& s) { s.FrameLimiter = static_cast<int>(value); });
}
// A rate slider changes one number of one axis, and the rest of the copied record goes back as it
// was. The profile index is not touched here; the profile row is refreshed when the store reports
// the change.
void SettingMenuView::PitchRcRateChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.PitchRate.RCRate = value; });
}
void SettingMenuView::PitchSuperRateChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.PitchRate.SuperRate = value; });
}
void SettingMenuView::PitchRcExpoChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.PitchRate.RCExpo = value; });
}
// Roll has its own three numbers, so moving a roll slider leaves pitch and yaw alone.
void SettingMenuView::RollRcRateChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.RollRate.RCRate = value; });
}
void SettingMenuView::RollSuperRateChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.RollRate.SuperRate = value; });
}
void SettingMenuView::RollRcExpoChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.RollRate.RCExpo = value; });
}
void SettingMenuView::YawRcRateChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.YawRate.RCRate = value; });
}
void SettingMenuView::YawSuperRateChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.YawRate.SuperRate = value; });
}
void SettingMenuView::YawRcExpoChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.YawRate.RCExpo = value; });
}
// Only the super rate of the throttle can be edited on this screen; its other fields pass through
// the copy unchanged.
void SettingMenuView::ThrottleSuperRateChangedCallback(float, float value) {
    EditRates([value](RateSettings& s) { s.ThrottleRate.SuperRate = value; });
}

// No values are handed over, since each edit is already in the store's unapplied records. The
// buttons are not changed here either; they follow in OnSettingsApplied when the store raises its
// event.
void SettingMenuView::OnApplySettingsClickedCallback(NimbrelUIBase*) {
    if (SettingsManager* store = Store()) store->ApplySettings();
}
// Calls the same revert as leaving the screen does, but here a missing store is logged, because
// the player asked for it.
void SettingMenuView::OnRevertSettingsClickedCallback(NimbrelUIBase*) {
    if (SettingsManager* store = Store()) store->RevertSettings();
}
// The rows are not refilled here; that happens in OnResetToFactory, once the store reports the
// reset.
void SettingMenuView::OnRevertToFactorySettingsClickedCallback(NimbrelUIBase*) {
    if (SettingsManager* store = Store()) store->ResetToFactory();
}

// The screen does not change its own look on hover. It only passes the hover on, and whoever is
// hooked to the event makes the live picture visible.
void SettingMenuView::OnSeeThroughRowHoverBeginCallback(NimbrelUIBase*) {
    OnSeeThroughElementHover.Invoke();
}
// The counterpart to the hover begin. A row needs both hooks, which HookSeeThrough sets and
// removes together, or listeners would never hear that the hover is over.
void SettingMenuView::OnSeeThroughRowHoverEndCallback(NimbrelUIBase*) {
    OnSeeThroughElementUnhover.Invoke();
}

}  // namespace nimbrel
