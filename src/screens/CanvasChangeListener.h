#pragma once
// Ties each menu screen (a canvas of its own) to its MenuUIState and hands the old and the new screen to the
// state machine's fades on every state change.
#include <vector>

#include "core/MenuUIState.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class CanvasGroup;
class RectTransform;

struct MenuStateToCanvas {
    Ref<nimbrel::RectTransform> RectTransform;
    Ref<nimbrel::CanvasGroup> CanvasGroup;
    nimbrel::MenuUIState MenuUIState = MenuUIState::START_SPLASH_SCREEN;
};

class CanvasChangeListener : public Component {
public:
    void SetMenuStates(std::vector<MenuStateToCanvas> menuStates) { _menuStates = std::move(menuStates); }
    const std::vector<MenuStateToCanvas>& MenuStates() const { return _menuStates; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState);

    std::vector<MenuStateToCanvas> _menuStates;
};

}  // namespace nimbrel
