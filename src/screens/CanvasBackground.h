#pragma once
// The menu background: faded out while the user flies (or reads a lesson panel) and in everywhere else, and
// made see-through while a camera setting is hovered during a flight.
#include "core/MenuUIState.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class CanvasGroup;

class CanvasBackground : public Component {
public:
    // Opacity of the background and of its elements when created.
    static constexpr float INITIAL_ALPHA = 0.0f;

    // Stops a running background fade and starts one towards `targetValue` from the opacity reached.
    void StartCoroutineAlpha(float targetValue);
    bool IsFading() const { return _alphaRoutine.IsRunning(); }

    // Scene configuration.
    void SetCanvasGroupElements(CanvasGroup* elements) { _canvasGroupElements = elements; }
    void SetAlphaDuration(float seconds) { _alphaDuration = seconds; }
    void SetSeeThroughtAlphaValue(float alpha) { _seeThroughtAlphaValue = alpha; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    void OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState);
    void OnSeeThroughElementHover();
    void OnSeeThroughElementUnhover();
    Routine FadeAlpha(float targetValue);

    float _alphaDuration = 0.5f;
    float _seeThroughtAlphaValue = 0.1f;
    Ref<CanvasGroup> _canvasGroupElements;
    Ref<CanvasGroup> _canvasGroup;
    RoutineHandle _alphaRoutine;
};

}  // namespace nimbrel
