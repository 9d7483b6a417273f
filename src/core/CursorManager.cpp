/*
 * Decides pointer visibility anew from the current menu state and the message window, keeping no
 * state of its own. Menu changes and focus changes go through ApplyRule, while a closing window is
 * judged by the menu state alone.
 */
#include "core/CursorManager.h"

#include "core/MenuUIManager.h"
#include "engine/input/Input.h"
#include "widgets/MessageWindowManager.h"

namespace nimbrel {
namespace {

// Without a menu manager the splash screen is assumed, which makes the pointer visible.
MenuUIState CurrentState() {
    MenuUIManager* menu = MenuUIManager::Instance();
    return menu ? menu->CurrentMenuUIState() : MenuUIState::START_SPLASH_SCREEN;
}

}  // namespace

void CursorManager::OnEnable() {
    Subscribe(true);
}

void CursorManager::OnDisable() {
    Subscribe(false);
}

void CursorManager::Subscribe(bool subscribe) {
    MenuUIManager::OnMenuUIStateChanged.Hook(this, &CursorManager::OnMenuUIStateChanged, subscribe);
    MessageWindowManager::OnMessageWindowClosed.Hook(this, &CursorManager::OnMessageWindowClosed, subscribe);
}

void CursorManager::OnMenuUIStateChanged(MenuUIState, MenuUIState newState) {
    ApplyRule(newState);
}

// Gaining and losing focus are treated alike, so the flag is ignored.
void CursorManager::OnApplicationFocus(bool) {
    ApplyRule(CurrentState());
}

// Opening a window in flight does not show the pointer by itself; only state changes and focus changes look
// at an open window.
void CursorManager::OnMessageWindowClosed() {
    Input::SetPointerVisible(CurrentState() != MenuUIState::IN_GAME_SCREEN);
}

void CursorManager::ApplyRule(MenuUIState state) {
    if (state != MenuUIState::IN_GAME_SCREEN) {
        Input::SetPointerVisible(true);
        return;
    }
    MessageWindowManager* windows = MessageWindowManager::Instance();
    // In flight, a missing window manager counts as no open window, and the pointer is hidden.
    Input::SetPointerVisible(windows && windows->IsMessageWindowOpened());
}

}  // namespace nimbrel
