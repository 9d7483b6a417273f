/*
 * Looks up the old and the new state in _menuStates and passes the matching screens to
 * MenuUIManager for their transitions.
 */
#include "screens/CanvasChangeListener.h"

#include "core/MenuUIManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void CanvasChangeListener::OnEnable() {
    MenuUIManager::OnMenuUIStateChanged.Add(this, &CanvasChangeListener::OnMenuUIStateChanged);
}

void CanvasChangeListener::OnDisable() {
    MenuUIManager::OnMenuUIStateChanged.Remove(this, &CanvasChangeListener::OnMenuUIStateChanged);
}

void CanvasChangeListener::OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState) {
    MenuUIManager* menu = MenuUIManager::Instance();
    if (!menu) return;
    // The loop does not stop at a match, so several entries may share a state; a state without an
    // entry moves no screen.
    for (const MenuStateToCanvas& entry : _menuStates) {
        if (entry.MenuUIState == oldState)
            menu->TransitionOut(entry.RectTransform.Get(), entry.CanvasGroup.Get(), oldState);
        else if (entry.MenuUIState == newState)
            menu->TransitionIn(entry.RectTransform.Get(), entry.CanvasGroup.Get(), newState);
    }
}

}  // namespace nimbrel
