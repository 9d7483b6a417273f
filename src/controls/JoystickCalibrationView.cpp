/*
 * Drives the calibration screen: live channel bars, assignment icons, invert choices and the
 * visuals of a guided run. The view steps nothing itself; it gives the run a start request and a
 * controller type, then follows the manager's events, which a static table maps to handlers that
 * change texts, illustrations and layers. Two canvas layers trade places, the channel overview and
 * the process view, and each way out of a run has to bring the overview back. Targets are held
 * through references that may come back null, so each use checks them. What was hooked is
 * remembered apart from what is currently set, so that unhooking reaches the same objects.
 */
#include "controls/JoystickCalibrationView.h"

#include <algorithm>
#include <cmath>

#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/MenuUIManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/MessageWindowParams.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelToggleElement.h"

namespace nimbrel {
namespace {

using View = JoystickCalibrationView;

// Returns a pointer into the record itself, so the same lookup serves reading in
// UpdateCalibrationStatus and writing in InvertChanged. A value that is no channel gives null,
// which both callers handle.
int* InvertOf(JoystickSettings& s, View::Channel channel) {
    switch (channel) {
        case View::PITCH:
            return &s.InvertPitch;
        case View::ROLL:
            return &s.InvertRoll;
        case View::THROTTLE:
            return &s.InvertThrottle;
        case View::YAW:
            return &s.InvertYaw;
        case View::RESET:
            return &s.InvertReset;
        case View::ARM:
            return &s.InvertArm;
        case View::FLIGHT_MODE:
            return &s.InvertFlightMode;
        default:
            return nullptr;
    }
}

// The array is laid out in the order of the Channel enumerators, so a new or moved channel must
// change here as well. The index is not range-checked: CHANNEL_COUNT itself is out of bounds. A
// result of -1 means no slot is assigned, while 0 is a valid slot.
int IndexOf(const JoystickSettings& s, View::Channel channel) {
    const int indices[View::CHANNEL_COUNT] = {s.IndexPitch, s.IndexRoll, s.IndexThrottle,  s.IndexYaw,
                                              s.IndexReset, s.IndexArm,  s.IndexFlightMode};
    return indices[channel];
}

// Each channel's invert choice and the handler that stores it, in channel order.
using InvertHandler = void (View::*)(int, const std::string&);
// HookInvertChoices picks handlers by position, so two swapped entries would store one channel's
// direction under another.
constexpr InvertHandler INVERT_HANDLERS[View::CHANNEL_COUNT] = {
    &View::InvertPitchChangedCallback,     &View::InvertRollChangedCallback,
    &View::InvertThrottleChangedCallback,  &View::InvertYawChangedCallback,
    &View::InvertResetChangedCallback,     &View::InvertArmChangedCallback,
    &View::InvertFlightModechangedCallback};

// An empty term clears the text without asking for a translation; AnalogPhaseDone for the roll
// stick relies on this to remove the hint.
void SetText(const Ref<Text>& text, const std::string& term) {
    if (Text* t = text.Get()) t->SetText(term.empty() ? std::string() : LocalizationManager::Translate(term));
}

void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.Get()) g->SetActive(active);
}

// Sets the three properties together because a group with alpha 0 is merely invisible: unless it
// also stops blocking raycasts, it can still catch clicks meant for the layer beneath.
void SetLayer(const Ref<CanvasGroup>& group, float alpha, bool blocks, bool interactable) {
    if (CanvasGroup* g = group.Get()) {
        g->SetAlpha(alpha);
        g->SetBlocksRaycasts(blocks);
        g->SetInteractable(interactable);
    }
}

}  // namespace

void JoystickCalibrationView::SetChannelImages(Channel channel, Image* value, Image* status) {
    _imageValue[channel] = value;
    _imageStatus[channel] = status;
}

// Handlers are attached to the choices known when HookInvertChoices(true) runs. A choice handed in
// after that is filled by the next status refresh but gets its handler at the next hooking, so set
// the choices before the view is enabled.
void JoystickCalibrationView::SetInvertChoice(Channel channel, NimbrelToggleElement* choice) {
    _nimbrelToggleInvert[channel] = choice;
}

void JoystickCalibrationView::SetStatusLook(std::shared_ptr<Sprite> correct,
                                            std::shared_ptr<Sprite> incorrect, Color good, Color bad) {
    _spriteCalibrationCorrect = std::move(correct);
    _spriteCalibrationIncorrect = std::move(incorrect);
    _colorGoodCalibration = good;
    _colorBadCalibration = bad;
}

void JoystickCalibrationView::SetLayers(CanvasGroup* inputView, CanvasGroup* process) {
    _canvasGroupInputView = inputView;
    _canvasGroupCalibrationProcess = process;
}

void JoystickCalibrationView::SetProcessViews(GameObject* typePick, GameObject* analogDefault,
                                              GameObject* switchDefault) {
    _gameObjectJoystickTypePickView = typePick;
    _gameObjectAnalogDefaultView = analogDefault;
    _gameObjectSwitchDefaultView = switchDefault;
}

void JoystickCalibrationView::SetButtons(NimbrelButton* start, NimbrelButton* fpvRadioTransmitter,
                                         NimbrelButton* regularJoystick) {
    _nimbrelButtonStartCalibration = start;
    _nimbrelButtonFpvRadioTransmitter = fpvRadioTransmitter;
    _nimbrelButtonRegularJoystick = regularJoystick;
}

void JoystickCalibrationView::SetProgressBars(Image* analog, Image* switches) {
    _imageAnalogFillament = analog;
    _imageSwitchFillament = switches;
    // The resting colour comes from the analog bar alone, and RestProgressBars gives it to both
    // bars. It must be taken while the bar is at rest, since the pop animation fades the bar's
    // alpha.
    if (analog) _progressRestingColor = analog->GetColor();
}

void JoystickCalibrationView::SetTexts(Text* keepMovingTheStick, Text* analogsAxisCalibration,
                                       Text* switchesAxisCalibration) {
    _textAnalogsKeepMovingTheStick = keepMovingTheStick;
    _textAnalogsAxisCalibration = analogsAxisCalibration;
    _textSwitchesAxisCalibration = switchesAxisCalibration;
}

void JoystickCalibrationView::SetIllustration(Illustration which, GameObject* graphics) {
    _gameObjectGraphics[which] = graphics;
}

std::span<const JoystickCalibrationView::Hook> JoystickCalibrationView::Hooks() {
    using J = JoystickManager;
    // Static, because Subscribe stores callbacks that refer to these entries by address long after
    // it returns. The view comes in as an argument, so one table serves whichever instance is
    // subscribed.
    static const Hook HOOKS[] = {
        {&SettingsManager::OnFileVerificationCompleted, [](View& v) { v.OnFileVerificationCompleted(); }},
        {&J::OnJoystickCalibrationUpdated, [](View& v) { v.OnJoystickCalibrationUpdated(); }},
        {&J::OnJoystickCalibrationCompleted, [](View& v) { v.OnJoystickCalibrationCompleted(); }},
        {&J::OnJoystickCalibrationCanceled, [](View& v) { v.OnJoystickCalibrationCanceled(); }},
        {&J::OnJoystickCalibratioThrottleBegun,
         [](View& v) { v.AnalogPhaseBegun(v._terms.MoveThrottle, THROTTLE_GRAPHICS); }},
        {&J::OnJoystickCalibratioYawBegun,
         [](View& v) { v.AnalogPhaseBegun(v._terms.MoveYaw, YAW_GRAPHICS); }},
        {&J::OnJoystickCalibratioPitchBegun,
         [](View& v) { v.AnalogPhaseBegun(v._terms.MovePitch, PITCH_GRAPHICS); }},
        {&J::OnJoystickCalibratioRollBegun,
         [](View& v) { v.AnalogPhaseBegun(v._terms.MoveRoll, ROLL_GRAPHICS); }},
        {&J::OnJoystickCalibratioThrottleDone, [](View& v) { v.AnalogPhaseDone(THROTTLE_GRAPHICS); }},
        {&J::OnJoystickCalibratioYawDone, [](View& v) { v.AnalogPhaseDone(YAW_GRAPHICS); }},
        {&J::OnJoystickCalibratioPitchDone, [](View& v) { v.AnalogPhaseDone(PITCH_GRAPHICS); }},
        {&J::OnJoystickCalibratioRollDone,
         [](View& v) {
             v.AnalogPhaseDone(ROLL_GRAPHICS);
             // The hint to keep moving the stick belongs to the stick phases and goes once roll is
             // found; OnBeginCalibrationCallback puts it back for the next run.
             SetText(v._textAnalogsKeepMovingTheStick, {});
         }},
        {&J::OnJoystickCalibratio360Begun,
         [](View& v) {
             SetActive(v._gameObjectAnalogDefaultView, true);
             SetActive(v._gameObjectSwitchDefaultView, false);
             v.AnalogPhaseBegun(v._terms.Move360, SWEEP_GRAPHICS);
         }},
        {&J::OnJoystickCalibratio360Done, [](View& v) { v.AnalogPhaseDone(SWEEP_GRAPHICS); }},
        {&J::OnJoystickCalibratioCenteringBegun,
         [](View& v) { v.AnalogPhaseBegun(v._terms.MoveCenter, CENTER_GRAPHICS); }},
        {&J::OnJoystickCalibratioCenteringDone, [](View& v) { v.AnalogPhaseDone(CENTER_GRAPHICS); }},
        {&J::OnJoystickCalibrationResetBegun, [](View& v) { v.SwitchPhaseBegun(v._terms.MoveReset); }},
        {&J::OnJoystickCalibrationArmBegun, [](View& v) { v.SwitchPhaseBegun(v._terms.MoveArm); }},
        {&J::OnJoystickCalibrationFlightModeBegun,
         [](View& v) { v.SwitchPhaseBegun(v._terms.MoveFlightMode); }},
        {&J::OnJoystickCalibrationResetDone, [](View& v) { v.SwitchPhaseDone(); }},
        {&J::OnJoystickCalibrationArmDone, [](View& v) { v.SwitchPhaseDone(); }},
        {&J::OnJoystickCalibrationFlightModeDone, [](View& v) { v.SwitchPhaseDone(); }},
    };
    return HOOKS;
}

void JoystickCalibrationView::OnEnable() {
    Subscribe(true);
    // A view enabled after the start-up check (a rebuilt menu scene) would otherwise never hear of it.
    if (SettingsManager* settings = SettingsManager::Instance(); settings && settings->IsVerified())
        OnFileVerificationCompleted();
}

// Undoes everything that enabling or a run may have attached. The visual is stopped as well, so
// that the bars are not left half filled or enlarged when the view is shown again.
void JoystickCalibrationView::OnDisable() {
    Subscribe(false);
    HookInvertChoices(false);
    HookRadioTypePick(false);
    StopProgressVisual();
}

void JoystickCalibrationView::Subscribe(bool subscribe) {
    for (const Hook& hook : Hooks()) {
        // The view's address is the key under which each callback is added, and removal goes by
        // that key, so the lambda itself need not be kept.
        if (subscribe)
            hook.Raised->Add(this, [this, &hook] { hook.Handle(*this); });
        else
            hook.Raised->Remove(this);
    }
    // Hooked apart from the table because this event passes the old and new state, whereas the
    // table's handlers take the view alone.
    MenuUIManager::OnMenuUIStateChanged.Hook(this, &View::OnMenuUIStateChanged, subscribe);
    // Unhooked from the button it was hooked to, whatever the view has been handed since.
    if (subscribe) _subscribedStart = _nimbrelButtonStartCalibration;
    if (NimbrelButton* start = _subscribedStart.Get())
        start->OnClickAnimated.Hook(this, &View::OnBeginCalibrationCallback, subscribe);
    if (!subscribe) _subscribedStart.Reset();
}

void JoystickCalibrationView::Update() {
    JoystickManager* joystick = JoystickManager::Instance();
    if (!joystick) return;
    // The order must match the Channel enumerators, as each value goes to the bar with the same
    // index.
    const float values[CHANNEL_COUNT] = {joystick->NormalizedPitch(),    joystick->NormalizedRoll(),
                                         joystick->NormalizedThrottle(), joystick->NormalizedYaw(),
                                         joystick->RawReset(),           joystick->RawArm(),
                                         joystick->RawFlightMode()};
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        if (Image* bar = _imageValue[c].Get()) bar->SetFillAmount((values[c] + 1) * 0.5f);
}

// The choices are filled before they are hooked, so the first fill does not reach the handlers.
// This may run both from OnEnable and from the event; the second call refreshes the values, and
// HookInvertChoices ignores the repeat.
void JoystickCalibrationView::OnFileVerificationCompleted() {
    UpdateCalibrationStatus();
    HookInvertChoices(true);
}

void JoystickCalibrationView::OnJoystickCalibrationUpdated() {
    UpdateCalibrationStatus();
}

void JoystickCalibrationView::OnJoystickCalibrationCompleted() {
    UpdateCalibrationStatus();
    // Acts as if the screen had just been entered, which brings the channel overview back over the
    // process view. The old state passed here is ignored by the handler. The warning about a
    // controller that is not a radio can therefore appear again at this point.
    OnMenuUIStateChanged(MenuUIState::START_SPLASH_SCREEN, THIS_VIEW_STATE);
    HookRadioTypePick(false);
}

void JoystickCalibrationView::OnJoystickCalibrationCanceled() {
    // The progress routine goes first, so it cannot touch the bars again after they are put back
    // to rest.
    StopProgressVisual();
    HookRadioTypePick(false);
    if (CanvasGroup* process = _canvasGroupCalibrationProcess.Get()) process->SetInteractable(false);
    // Cancelled with the screen still up (the controller went away): a frozen procedure would be all that
    // is left, so the channels and the start button come back.
    MenuUIManager* menu = MenuUIManager::Instance();
    // If the pilot has moved to another screen, the layers are left alone here; the overview is
    // shown again by OnMenuUIStateChanged on the next entry.
    if (menu && menu->CurrentMenuUIState() == THIS_VIEW_STATE) {
        SetLayer(_canvasGroupInputView, 1, true, true);
        SetLayer(_canvasGroupCalibrationProcess, 0, false, false);
    }
}

// Reacts to entering this screen and ignores all other changes, leaving included. The warning does
// not block anything: the overview is shown whether or not it came up.
void JoystickCalibrationView::OnMenuUIStateChanged(MenuUIState, MenuUIState newState) {
    if (newState != THIS_VIEW_STATE) return;
    InputManager* input = InputManager::Instance();
    if (input && input->IsAnyJoystickConnected() && !input->IsJoystickRadio()) {
        if (MessageWindowManager* windows = MessageWindowManager::Instance())
            windows->Show(MessageWindowParams::Warning(_terms.SupportedButNotPreferred).Build());
    }
    SetLayer(_canvasGroupInputView, 1, true, true);
    if (CanvasGroup* process = _canvasGroupCalibrationProcess.Get()) process->SetAlpha(0);
}

// Puts every process view into its starting state before asking for the run, because a previous
// run may have ended in any phase with an illustration, a bar or the switch view still showing.
void JoystickCalibrationView::OnBeginCalibrationCallback(NimbrelUIBase*) {
    SetLayer(_canvasGroupInputView, 0, false, false);
    SetLayer(_canvasGroupCalibrationProcess, 1, true, true);
    SetActive(_gameObjectJoystickTypePickView, true);
    SetActive(_gameObjectAnalogDefaultView, false);
    SetActive(_gameObjectSwitchDefaultView, false);
    for (int i = 0; i < ILLUSTRATION_COUNT; ++i) SetActive(_gameObjectGraphics[i], false);
    for (Image* bar : {_imageAnalogFillament.Get(), _imageSwitchFillament.Get()})
        if (bar) bar->SetFillAmount(0);
    SetText(_textAnalogsKeepMovingTheStick, _terms.KeepMovingTheStick);
    // TypeChosen hides these buttons while the pointer may still rest on the one clicked, so their
    // hover state is ended here by hand.
    for (NimbrelButton* b : {_nimbrelButtonFpvRadioTransmitter.Get(), _nimbrelButtonRegularJoystick.Get()})
        if (b) b->HoverEnd();
    // Hooked before the start request, so a choice can be taken as soon as the first phase waits
    // for it.
    HookRadioTypePick(true);
    JoystickManager* joystick = JoystickManager::Instance();
    // The call's outcome is not reported back, so a refusal is recognised by asking right
    // afterwards whether a calibration is running.
    if (joystick) joystick->StartJoystickCalibrationProcess();
    // Refused (the controller went away while the screen was up): a type choice that leads nowhere would be
    // all that is left, so the channels and the start button stay.
    if (!joystick || !joystick->IsCalibrationRunning()) {
        HookRadioTypePick(false);
        SetLayer(_canvasGroupInputView, 1, true, true);
        SetLayer(_canvasGroupCalibrationProcess, 0, false, false);
    }
}

void JoystickCalibrationView::FpvRadioTransmitterClickedCallback(NimbrelUIBase*) {
    TypeChosen(JoystickManager::RADIO_TYPE_RADIO_TRANSMITTER);
}

void JoystickCalibrationView::RegularJoystickClickedCallback(NimbrelUIBase*) {
    TypeChosen(JoystickManager::RADIO_TYPE_GAMEPAD);
}

// The views are switched before the type is passed on, so the analog view is already up when the
// waiting procedure moves to its next phase.
void JoystickCalibrationView::TypeChosen(int radioType) {
    SetActive(_gameObjectJoystickTypePickView, false);
    SetActive(_gameObjectAnalogDefaultView, true);
    if (CanvasGroup* process = _canvasGroupCalibrationProcess.Get()) {
        // The remaining phases are answered with sticks and switches, so the layer stays visible
        // but stops taking clicks, which also rules out a second type choice.
        process->SetInteractable(false);
        process->SetBlocksRaycasts(false);
    }
    if (JoystickManager* joystick = JoystickManager::Instance()) joystick->SetRadioInputType(radioType);
}

void JoystickCalibrationView::UpdateCalibrationStatus() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;
    JoystickSettings& stored = settings->JoystickSettings();
    // Icon and choice are refreshed independently, so a channel may have one without the other.
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        const auto channel = static_cast<Channel>(c);
        if (Image* icon = _imageStatus[c].Get()) {
            const bool assigned = IndexOf(stored, channel) != -1;
            icon->SetColor(assigned ? _colorGoodCalibration : _colorBadCalibration);
            icon->SetSprite(assigned ? _spriteCalibrationCorrect : _spriteCalibrationIncorrect);
        }
        // Filling announces the value; the handlers take an unchanged one as no change.
        if (NimbrelToggleElement* choice = _nimbrelToggleInvert[c].Get()) {
            // With no direction to read, 1 is used, the plain direction; -1 is the reversed one.
            const int* invert = InvertOf(stored, channel);
            choice->FillWithData(JoystickSettings::GetIndexBasedOnOption(invert ? *invert : 1),
                                 JoystickSettings::InvertOptions);
        }
    }
}

// Turns the chosen option back into a direction, stores it and saves the file. The check for an
// unchanged value depends on the two option conversions being exact inverses: a fill made from a
// stored -1 must come back here as -1, or each refresh would count as an edit and save.
void JoystickCalibrationView::InvertChanged(Channel channel, int index) {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;
    int* invert = InvertOf(settings->JoystickSettings(), channel);
    // Every status refresh fills the choices again and so lands here with the stored value; saving then would
    // write whatever else the record holds at that moment, a calibration still under way included.
    const int value = JoystickSettings::GetValueBasedOnIndex(index);
    if (!invert || *invert == value) return;
    *invert = value;
    // The record must hold the new value before either call: the first writes it to the file, the
    // second has the manager take the settings over into its own copy.
    settings->UpdateJoystickSettingsJSONFile();
    if (JoystickManager* joystick = JoystickManager::Instance()) joystick->CopyJoystickSettings();
}

// The flag makes repeated calls harmless, so a handler is not attached twice. The choices are
// copied when hooking, and unhooking goes through that copy, so it reaches the right objects even
// if SetInvertChoice has replaced some in between.
void JoystickCalibrationView::HookInvertChoices(bool hook) {
    if (_invertChoicesSubscribed == hook) return;
    _invertChoicesSubscribed = hook;
    if (hook) _subscribedInvert = _nimbrelToggleInvert;
    for (int c = 0; c < CHANNEL_COUNT; ++c)
        if (NimbrelToggleElement* choice = _subscribedInvert[c].Get())
            choice->OnValueChanged.Hook(this, INVERT_HANDLERS[c], hook);
}

// Works like HookInvertChoices, with entry 0 the radio transmitter button and entry 1 the regular
// joystick. Completion, cancellation, refusal and disabling each unhook, and the flag lets them
// overlap.
void JoystickCalibrationView::HookRadioTypePick(bool hook) {
    if (_typePickSubscribed == hook) return;
    _typePickSubscribed = hook;
    if (hook) _subscribedTypePick = {_nimbrelButtonFpvRadioTransmitter, _nimbrelButtonRegularJoystick};
    if (NimbrelButton* b = _subscribedTypePick[0].Get())
        b->OnClickAnimated.Hook(this, &View::FpvRadioTransmitterClickedCallback, hook);
    if (NimbrelButton* b = _subscribedTypePick[1].Get())
        b->OnClickAnimated.Hook(this, &View::RegularJoystickClickedCallback, hook);
}

// Shared by the sticks, the sweep and the centring. Each phase restarts the progress visual, which
// reads the length of the phase from the manager by itself.
void JoystickCalibrationView::AnalogPhaseBegun(const std::string& term, Illustration which) {
    SetText(_textAnalogsAxisCalibration, term);
    ShowIllustration(which, true);
    StartProgressVisual();
}

// Leaves the progress visual alone, so a pop still under way can play out. The finished text stays
// until the next phase writes its own.
void JoystickCalibrationView::AnalogPhaseDone(Illustration which) {
    SetText(_textAnalogsAxisCalibration, _terms.Done);
    ShowIllustration(which, false);
}

// Each switch phase sets both views again instead of counting on the one before, so the change
// from the analog view happens with whichever switch comes first. All switches share one
// illustration.
void JoystickCalibrationView::SwitchPhaseBegun(const std::string& term) {
    SetActive(_gameObjectAnalogDefaultView, false);
    SetActive(_gameObjectSwitchDefaultView, true);
    SetText(_textSwitchesAxisCalibration, term);
    ShowIllustration(RADIO_SWITCHES_GRAPHICS, true);
    StartProgressVisual();
}

void JoystickCalibrationView::SwitchPhaseDone() {
    SetText(_textSwitchesAxisCalibration, _terms.Done);
    ShowIllustration(RADIO_SWITCHES_GRAPHICS, false);
}

void JoystickCalibrationView::ShowIllustration(Illustration which, bool shown) {
    SetActive(_gameObjectGraphics[which], shown);
}

void JoystickCalibrationView::StartProgressVisual() {
    // Each routine gets its own number, raised before use, so it can tell at its end whether it is
    // still the latest one.
    _timeoutVisual = StartRoutine(JoystickTimeoutVisual(++_timeoutVisualRun));
}

// May be called with no visual running, in which case it just puts the bars back to rest. The
// routine has to be stopped before the reset, or its next frame would overwrite it.
void JoystickCalibrationView::StopProgressVisual() {
    if (_timeoutVisual) StopRoutine(_timeoutVisual);
    _timeoutVisual.Reset();
    RestProgressBars();
}

void JoystickCalibrationView::RestProgressBars() {
    for (Image* bar : {_imageAnalogFillament.Get(), _imageSwitchFillament.Get()}) {
        if (!bar) continue;
        bar->SetFillAmount(0);
        bar->GetTransform()->SetLocalScale({1, 1, 1});
        bar->SetColor(_progressRestingColor);
    }
}

// Fills both bars over the length of the phase, then pops them: they grow and fade out, and are
// put back to rest. Both are driven alike, and the active view decides which one is seen.
Routine JoystickCalibrationView::JoystickTimeoutVisual(int run) {
    // Looks the bars up afresh at each use, because an object can go away while the routine waits;
    // a pointer kept across a co_await could dangle.
    auto bars = [this] {
        return std::array<Image*, 2>{_imageAnalogFillament.Get(), _imageSwitchFillament.Get()};
    };
    float t = 0;
    for (Image* bar : bars())
        if (bar) bar->SetFillAmount(t);
    co_await NextFrame();
    while (true) {
        JoystickManager* joystick = JoystickManager::Instance();
        // Read on every frame, so the fill follows the manager's current value. With 5 seconds and
        // frames of 0.02 seconds, t grows by 0.004 a frame and the bar is full after about 250
        // frames. Without a manager the duration is 0 and the fill ends at once.
        const float duration = joystick ? joystick->CalibrationTimerStartValue() : 0;
        // An untimed phase counts as elapsed at once: full bars, then the pop.
        t = duration > 0 ? t + Time::DeltaTime() / duration : 1 + 1e-3f;
        for (Image* bar : bars())
            if (bar) bar->SetFillAmount(std::min(t, 1.0f));
        // Tested after the bars are drawn, so they are full before the pop begins. The comparison
        // is strict, which is why an untimed phase sets t slightly above 1 and not to 1 itself.
        if (t > 1) break;
        co_await NextFrame();
    }

    const Vector3 startScale{1, 1, 1};
    const Vector3 endScale{POP_SCALE, POP_SCALE, POP_SCALE};
    const Color startColor = _progressRestingColor;
    // Same colour with alpha 0, so the blend below changes nothing but the transparency.
    const Color endColor{startColor.r, startColor.g, startColor.b, 0};
    t = 0;
    while (t <= 1) {
        co_await NextFrame();
        // t is advanced after the loop test and may overshoot on the last pass, so both factors
        // are capped. From 0.9, a long frame could take t to 1.2, where the square is 1.44 but
        // grow and fade stay at 1.
        t += Time::DeltaTime() / POP_DURATION;
        // Squaring makes the growth start slowly while the fade runs evenly: at t = 0.5 the bar
        // has grown by a quarter of the way and faded by half.
        const float grow = std::min(t * t, 1.0f);
        const float fade = std::clamp(t, 0.0f, 1.0f);
        for (Image* bar : bars()) {
            if (!bar) continue;
            bar->GetTransform()->SetLocalScale(startScale + (endScale - startScale) * grow);
            bar->SetColor(Color{startColor.r + (endColor.r - startColor.r) * fade,
                                startColor.g + (endColor.g - startColor.g) * fade,
                                startColor.b + (endColor.b - startColor.b) * fade,
                                startColor.a + (endColor.a - startColor.a) * fade});
        }
    }
    // The pop ends with the bars enlarged and transparent; without this the next fill would be
    // invisible.
    RestProgressBars();
    // Clears the handle if it still belongs to this routine. Should run 1 end after run 2 has
    // started, the counter is 2, and run 1 leaves the newer handle in place so that
    // StopProgressVisual can still stop it.
    if (run == _timeoutVisualRun) _timeoutVisual.Reset();
}

// Read-outs.
Image* JoystickCalibrationView::ValueBar(Channel channel) const {
    // Like the other read-outs, gives null when nothing was set or the object is gone. The channel
    // is used as an array index without a check.
    return _imageValue[channel].Get();
}
Image* JoystickCalibrationView::StatusIcon(Channel channel) const {
    return _imageStatus[channel].Get();
}
NimbrelToggleElement* JoystickCalibrationView::InvertChoice(Channel channel) const {
    return _nimbrelToggleInvert[channel].Get();
}
GameObject* JoystickCalibrationView::IllustrationObject(Illustration which) const {
    return _gameObjectGraphics[which].Get();
}
Image* JoystickCalibrationView::AnalogProgressBar() const {
    return _imageAnalogFillament.Get();
}
Image* JoystickCalibrationView::SwitchProgressBar() const {
    return _imageSwitchFillament.Get();
}
CanvasGroup* JoystickCalibrationView::InputView() const {
    return _canvasGroupInputView.Get();
}
CanvasGroup* JoystickCalibrationView::ProcessView() const {
    return _canvasGroupCalibrationProcess.Get();
}
GameObject* JoystickCalibrationView::TypePickView() const {
    return _gameObjectJoystickTypePickView.Get();
}
GameObject* JoystickCalibrationView::AnalogView() const {
    return _gameObjectAnalogDefaultView.Get();
}
GameObject* JoystickCalibrationView::SwitchView() const {
    return _gameObjectSwitchDefaultView.Get();
}
NimbrelButton* JoystickCalibrationView::StartButton() const {
    // The button most recently handed in, which after a replacement need not be the one the click
    // handler is attached to.
    return _nimbrelButtonStartCalibration.Get();
}
NimbrelButton* JoystickCalibrationView::FpvRadioTransmitterButton() const {
    return _nimbrelButtonFpvRadioTransmitter.Get();
}
NimbrelButton* JoystickCalibrationView::RegularJoystickButton() const {
    return _nimbrelButtonRegularJoystick.Get();
}
Text* JoystickCalibrationView::HintText() const {
    // The object stays the same through a run; its text is empty from the moment roll is found
    // until the next run begins.
    return _textAnalogsKeepMovingTheStick.Get();
}
Text* JoystickCalibrationView::AnalogText() const {
    return _textAnalogsAxisCalibration.Get();
}
Text* JoystickCalibrationView::SwitchText() const {
    return _textSwitchesAxisCalibration.Get();
}

}  // namespace nimbrel
