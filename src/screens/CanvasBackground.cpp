/*
 * Fades the canvas group on this object when the menu state changes or a see-through setting is
 * hovered, always through StartCoroutineAlpha. The separate elements group is switched, not
 * blended: it goes to 0 as a fade to 0 begins and to 1 once a fade to 1 has finished. A fade to
 * the default see-through value leaves it untouched.
 */
#include "screens/CanvasBackground.h"

#include <algorithm>

#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "screens/SettingMenuView.h"

namespace nimbrel {

void CanvasBackground::Awake() {
    if (CanvasGroup* elements = _canvasGroupElements.Get()) elements->SetAlpha(INITIAL_ALPHA);
    _canvasGroup = GetComponent<CanvasGroup>();
    if (CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(INITIAL_ALPHA);
}

void CanvasBackground::OnEnable() {
    Subscribe(true);
}

void CanvasBackground::OnDisable() {
    Subscribe(false);
}

void CanvasBackground::Subscribe(bool subscribe) {
    MenuUIManager::OnMenuUIStateChanged.Hook(this, &CanvasBackground::OnMenuUIStateChanged, subscribe);
    SettingMenuView::OnSeeThroughElementHover.Hook(this, &CanvasBackground::OnSeeThroughElementHover,
                                                   subscribe);
    SettingMenuView::OnSeeThroughElementUnhover.Hook(this, &CanvasBackground::OnSeeThroughElementUnhover,
                                                     subscribe);
}

void CanvasBackground::OnMenuUIStateChanged(MenuUIState, MenuUIState newState) {
    const bool flying =
        newState == MenuUIState::IN_GAME_SCREEN || newState == MenuUIState::TRAINING_IN_GAME_MENU_SCREEN;
    StartCoroutineAlpha(flying ? 0.0f : 1.0f);
}

void CanvasBackground::OnSeeThroughElementHover() {
    SceneLoadManager* loader = SceneLoadManager::Instance();
    // Outside an active game scene a hover changes nothing, and the unhover below follows the same
    // condition.
    if (loader && loader->IsGameSceneActive()) StartCoroutineAlpha(_seeThroughtAlphaValue);
}

void CanvasBackground::OnSeeThroughElementUnhover() {
    SceneLoadManager* loader = SceneLoadManager::Instance();
    if (loader && loader->IsGameSceneActive()) StartCoroutineAlpha(1.0f);
}

void CanvasBackground::StartCoroutineAlpha(float targetValue) {
    // The old fade must stop first, or two routines would write the same opacity each frame.
    StopRoutine(_alphaRoutine);
    _alphaRoutine = StartRoutine(FadeAlpha(targetValue));
}

Routine CanvasBackground::FadeAlpha(float targetValue) {
    if (targetValue == 0.0f)
        if (CanvasGroup* elements = _canvasGroupElements.Get()) elements->SetAlpha(0.0f);
    const float start = _canvasGroup ? _canvasGroup->Alpha() : 0.0f;
    float timer = 0.0f;
    while (true) {
        co_await NextFrame();
        // The timer counts in shares of the duration. Going from 1 to 0.1 in 0.5 s, two frames of
        // 0.1 s bring it to 0.4 and the opacity to 0.64. The clamp makes the last step land on the
        // target when the timer passes 1.
        timer += Time::DeltaTime() / _alphaDuration;
        if (CanvasGroup* group = _canvasGroup.Get())
            group->SetAlpha(start + (targetValue - start) * std::clamp(timer, 0.0f, 1.0f));
        if (timer > 1.0f) break;
    }
    // The exact comparison works because the handlers pass the literals 0 and 1.
    if (targetValue == 1.0f)
        if (CanvasGroup* elements = _canvasGroupElements.Get()) elements->SetAlpha(1.0f);
    _alphaRoutine.Reset();
}

}  // namespace nimbrel
