#pragma once
// The menu state machine: the current MenuUIState, a short history for back navigation, and the timed fades
// of the screens that the canvas listener hands over. A change is refused while a fade runs, so each screen
// change completes (both fade events raised) before the next one is accepted.
#include <array>
#include <deque>
#include <memory>

#include "core/MenuUIState.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"

namespace nimbrel {

class AudioClip;
class CanvasGroup;
class RectTransform;

class MenuUIManager : public Singleton<MenuUIManager> {
public:
    // History length at which the oldest entry is dropped, so at most four remain.
    static constexpr int MAX_HISTORY_COUNT = 5;

    // Raised at once by an accepted change (old, new); the canvas listener starts the fades from here.
    static inline Event<MenuUIState, MenuUIState> OnMenuUIStateChanged;
    // The state whose screen finished fading out, or in. Raised once neither fade of the change runs, so a
    // listener may request the next change from here.
    static inline Event<MenuUIState> OnTransitionOutDone;
    static inline Event<MenuUIState> OnTransitionInDone;

    MenuUIState CurrentMenuUIState() const { return _currentMenuUiState; }
    // The history entry before the last one; START_SPLASH_SCREEN while fewer than two are held.
    MenuUIState PreviousMenuUIState() const;
    const std::deque<MenuUIState>& StateHistory() const { return _stateHistory; }

    void ChangeMenuUIState(MenuUIState newUIState);
    // Asks the running manager for a change (which it may still refuse); false when there is no manager.
    static bool RequestMenuUIState(MenuUIState newUIState);
    // Back navigation by the fixed table; also called by the on-screen back and pause buttons.
    void GoBack();
    bool IsTransitionInProgress() const;

    // Start a screen's fade; only the canvas listener calls these. A new fade of one direction replaces
    // (stops) the running one, which then raises nothing.
    void TransitionOut(RectTransform* oldRectTransform, CanvasGroup* oldCanvasGroup, MenuUIState state);
    void TransitionIn(RectTransform* newRectTransform, CanvasGroup* newCanvasGroup, MenuUIState state);

    // Scene configuration.
    void SetAudioClipGoBack(std::shared_ptr<AudioClip> clip) { _audioClipGoBack = std::move(clip); }
    void SetKeyCodeEscape(KeyCode key) { _keyCodeEscape = key; }
    float TransitionDuration() const { return _transitionDuration; }
    void SetTransitionDuration(float seconds) { _transitionDuration = seconds; }

    void Update() override;

private:
    // A screen may be destroyed mid-fade (its scene unloaded): the fade then keeps time and raises its event.
    Routine FadeOut(Ref<RectTransform> rectTransform, Ref<CanvasGroup> canvasGroup, MenuUIState state);
    Routine FadeIn(Ref<RectTransform> rectTransform, Ref<CanvasGroup> canvasGroup, MenuUIState state);
    void Move(MenuUIState target);
    enum class FadeDirection { OUT, IN };
    void FadeEnded(FadeDirection direction, MenuUIState state);

    std::shared_ptr<AudioClip> _audioClipGoBack;
    KeyCode _keyCodeEscape = KeyCode::ESCAPE;
    float _transitionDuration = 0.25f;
    MenuUIState _currentMenuUiState = MenuUIState::START_SPLASH_SCREEN;
    std::deque<MenuUIState> _stateHistory;
    RoutineHandle _transitionOutRoutine;
    RoutineHandle _transitionInRoutine;
    // Fades that ended while the other fade of their change still ran, oldest first.
    struct EndedFade {
        FadeDirection Direction = FadeDirection::OUT;
        MenuUIState State = MenuUIState::START_SPLASH_SCREEN;
    };
    std::array<EndedFade, 2> _endedFades{};
    size_t _endedFadeCount = 0;
};

}  // namespace nimbrel
