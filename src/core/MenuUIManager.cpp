/*
 * Runs screen changes from request to finished fades. An accepted change updates the state and
 * history and raises OnMenuUIStateChanged; TransitionOut and TransitionIn then start one routine
 * each, and FadeEnded holds their done-events until neither runs. The two routine handles are the
 * lock: while either is running, ChangeMenuUIState refuses. Back navigation is an ordinary change
 * with a target picked from the current state and sometimes the history, so it is subject to the
 * same lock.
 */
#include "core/MenuUIManager.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

const char* MenuUIStateName(MenuUIState state) {
    switch (state) {
        case MenuUIState::START_SPLASH_SCREEN:
            return "START_SPLASH_SCREEN";
        case MenuUIState::MAIN_MENU_SCREEN:
            return "MAIN_MENU_SCREEN";
        case MenuUIState::SETTING_MENU_SCREEN:
            return "SETTING_MENU_SCREEN";
        case MenuUIState::CHOOSE_SCENE_SCREEN:
            return "CHOOSE_SCENE_SCREEN";
        case MenuUIState::CHOOSE_TRACK_SCREEN:
            return "CHOOSE_TRACK_SCREEN";
        case MenuUIState::JOYSTICK_CALIBRATION_SCREEN:
            return "JOYSTICK_CALIBRATION_SCREEN";
        case MenuUIState::LOADING_SCENE_SCREEN:
            return "LOADING_SCENE_SCREEN";
        case MenuUIState::IN_GAME_MENU_SCREEN:
            return "IN_GAME_MENU_SCREEN";
        case MenuUIState::IN_GAME_SCREEN:
            return "IN_GAME_SCREEN";
        case MenuUIState::UNLOADING_SCENE_SCREEN:
            return "UNLOADING_SCENE_SCREEN";
        case MenuUIState::RESTART_SCENE_SCREEN:
            return "RESTART_SCENE_SCREEN";
        case MenuUIState::TRAINING_IN_GAME_MENU_SCREEN:
            return "TRAINING_IN_GAME_MENU_SCREEN";
    }
    // The switch has no default, which lets a compiler warn about an enumerator without a case;
    // only a value outside the enumeration gets here.
    return "UNKNOWN";
}

MenuUIState MenuUIManager::PreviousMenuUIState() const {
    // The initial state is not pushed to the history, so after the first change the single entry
    // is the new state and the splash screen really is the previous one.
    if (_stateHistory.size() < 2) return MenuUIState::START_SPLASH_SCREEN;
    return _stateHistory[_stateHistory.size() - 2];
}

bool MenuUIManager::IsTransitionInProgress() const {
    return _transitionOutRoutine.IsRunning() || _transitionInRoutine.IsRunning();
}

bool MenuUIManager::RequestMenuUIState(MenuUIState newUIState) {
    MenuUIManager* menu = Instance();
    if (menu) menu->ChangeMenuUIState(newUIState);
    return menu != nullptr;
}

void MenuUIManager::ChangeMenuUIState(MenuUIState newUIState) {
    if (newUIState == _currentMenuUiState) return;
    if (IsTransitionInProgress()) {
        Log::Info("Can't change menu UI state, UI transition is in progress!");
        return;
    }
    const MenuUIState oldUIState = _currentMenuUiState;
    // State and history are updated before the event, so a listener that asks the manager already
    // sees the new state.
    _currentMenuUiState = newUIState;
    _stateHistory.push_back(newUIState);
    // The drop follows the push: a fifth entry makes the size 5, the oldest goes and four stay.
    if (static_cast<int>(_stateHistory.size()) >= MAX_HISTORY_COUNT) _stateHistory.pop_front();
    OnMenuUIStateChanged.Invoke(oldUIState, newUIState);
}

void MenuUIManager::Move(MenuUIState target) {
    ChangeMenuUIState(target);
    // Heard also when the change was refused because a fade was running.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIAudio(_audioClipGoBack);
}

// Going back appends the target to the history through Move instead of removing the last entry, so
// the history records visits and is not a stack to unwind.
void MenuUIManager::GoBack() {
    switch (_currentMenuUiState) {
        case MenuUIState::START_SPLASH_SCREEN:
            Log::Warning("Can't navigate UI whilst in splash screen!");
            return;
        case MenuUIState::LOADING_SCENE_SCREEN:
            Log::Warning("Can't navigate UI whilst in loading screen.");
            return;
        case MenuUIState::MAIN_MENU_SCREEN:
        case MenuUIState::UNLOADING_SCENE_SCREEN:
        case MenuUIState::RESTART_SCENE_SCREEN:
            return;
        case MenuUIState::SETTING_MENU_SCREEN:
            // Settings can be opened from the pause menu or from the main menu; the entry before
            // the current one tells which.
            Move(PreviousMenuUIState() == MenuUIState::IN_GAME_MENU_SCREEN ? MenuUIState::IN_GAME_MENU_SCREEN
                                                                           : MenuUIState::MAIN_MENU_SCREEN);
            return;
        case MenuUIState::CHOOSE_SCENE_SCREEN:
        case MenuUIState::JOYSTICK_CALIBRATION_SCREEN:
            Move(MenuUIState::MAIN_MENU_SCREEN);
            return;
        case MenuUIState::CHOOSE_TRACK_SCREEN:
            Move(MenuUIState::CHOOSE_SCENE_SCREEN);
            return;
        case MenuUIState::IN_GAME_MENU_SCREEN: {
            // The oldest entry is checked too, because a visit to the settings hides the training
            // screen from PreviousMenuUIState. Going training, pause menu, settings, pause menu
            // leaves exactly those four entries: the previous one is the settings screen, but the
            // front is still the training screen, so back leads there and not to IN_GAME_SCREEN.
            const bool fromTraining = PreviousMenuUIState() == MenuUIState::TRAINING_IN_GAME_MENU_SCREEN ||
                                      (!_stateHistory.empty() &&
                                       _stateHistory.front() == MenuUIState::TRAINING_IN_GAME_MENU_SCREEN);
            Move(fromTraining ? MenuUIState::TRAINING_IN_GAME_MENU_SCREEN : MenuUIState::IN_GAME_SCREEN);
            return;
        }
        case MenuUIState::IN_GAME_SCREEN:
            Move(MenuUIState::IN_GAME_MENU_SCREEN);
            return;
        case MenuUIState::TRAINING_IN_GAME_MENU_SCREEN:
            Move(MenuUIState::IN_GAME_MENU_SCREEN);
            return;
    }
}

void MenuUIManager::Update() {
    if (Input::GetKeyDown(_keyCodeEscape)) GoBack();
}

void MenuUIManager::TransitionOut(RectTransform* oldRectTransform, CanvasGroup* oldCanvasGroup,
                                  MenuUIState state) {
    // Stopping the replaced fade keeps it from raising its done-event after the new one has taken over.
    StopRoutine(_transitionOutRoutine);
    _transitionOutRoutine = StartRoutine(FadeOut(oldRectTransform, oldCanvasGroup, state));
}

void MenuUIManager::TransitionIn(RectTransform* newRectTransform, CanvasGroup* newCanvasGroup,
                                 MenuUIState state) {
    StopRoutine(_transitionInRoutine);
    _transitionInRoutine = StartRoutine(FadeIn(newRectTransform, newCanvasGroup, state));
}

Routine MenuUIManager::FadeOut(Ref<RectTransform> rectTransform, Ref<CanvasGroup> canvasGroup,
                               MenuUIState state) {
    // Input is cut off before the first wait, so a screen that is fading away takes no more
    // clicks.
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    float timer = 0.0f;
    while (true) {
        co_await NextFrame();
        // The timer counts fractions of the duration. With 0.25 s and frames of 0.1 s it reads
        // 0.4, 0.8 and 1.2; the clamp turns the last into 1, so the fade ends at exactly scale 2
        // and alpha 0 on the third frame.
        timer += Time::DeltaTime() / _transitionDuration;
        const float t = std::clamp(timer, 0.0f, 1.0f);
        if (RectTransform* rect = rectTransform.Get()) rect->SetLocalScale(Vector3::One() * (1.0f + t));
        if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.0f - t);
        if (timer > 1.0f) break;
    }
    // The handle is cleared first so that FadeEnded sees only the other fade as running; otherwise
    // this one would hold back its own event.
    _transitionOutRoutine.Reset();
    FadeEnded(FadeDirection::OUT, state);
}

Routine MenuUIManager::FadeIn(Ref<RectTransform> rectTransform, Ref<CanvasGroup> canvasGroup,
                              MenuUIState state) {
    float timer = 0.0f;
    while (true) {
        co_await NextFrame();
        timer += Time::DeltaTime() / _transitionDuration;
        // Scale grows from half to full size while alpha rises from 0 to 1: at t = 0.4 the scale
        // is 0.7 and the alpha 0.4.
        const float t = std::clamp(timer, 0.0f, 1.0f);
        if (RectTransform* rect = rectTransform.Get())
            rect->SetLocalScale(Vector3::One() * (0.5f + 0.5f * t));
        if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(t);
        if (timer > 1.0f) break;
    }
    // Input is enabled only after the loop, once the screen has reached full size and alpha.
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    _transitionInRoutine.Reset();
    FadeEnded(FadeDirection::IN, state);
}

void MenuUIManager::FadeEnded(FadeDirection direction, MenuUIState state) {
    if (_endedFadeCount < _endedFades.size()) _endedFades[_endedFadeCount++] = {direction, state};
    // The two fades of a change end in the same frame, in the order the screen table started them. Their
    // events wait for the later one, so that a listener of either finds no fade running and may request the
    // next change from it whatever the table's order.
    if (IsTransitionInProgress()) return;
    // The list is copied and emptied before any event is raised, because a listener may start the
    // next change, whose fades record their ends in the same array.
    const std::array<EndedFade, 2> ended = _endedFades;
    const size_t count = _endedFadeCount;
    _endedFadeCount = 0;
    for (size_t i = 0; i < count; ++i) {
        if (ended[i].Direction == FadeDirection::OUT)
            OnTransitionOutDone.Invoke(ended[i].State);
        else
            OnTransitionInDone.Invoke(ended[i].State);
    }
}

}  // namespace nimbrel
