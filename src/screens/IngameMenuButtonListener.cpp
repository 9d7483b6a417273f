/*
 * Wires the pause menu's buttons to their actions. ForEachButton holds the one table that pairs
 * each button with its handler, and OnEnable and OnDisable both walk it, so a handler is heard
 * only while the component is enabled. The handlers either request a menu state or call the
 * application, and ignore the widget they are passed.
 */
#include "screens/IngameMenuButtonListener.h"

#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {
namespace {

using Handler = void (IngameMenuButtonListener::*)(NimbrelUIBase*);

}  // namespace

// OnEnable and OnDisable both come through here, so a button added to the table is hooked and
// unhooked alike. Buttons that were not assigned are skipped.
template <class F>
void IngameMenuButtonListener::ForEachButton(F&& f) {
    const std::pair<Ref<NimbrelButton>*, Handler> entries[] = {
        {&_nimbrelButtonResume, &IngameMenuButtonListener::OnResume},
        {&_nimbrelButtonRestart, &IngameMenuButtonListener::OnRestart},
        {&_nimbrelButtonSettings, &IngameMenuButtonListener::OnSettings},
        {&_nimbrelButtonMainMenu, &IngameMenuButtonListener::OnMainMenu},
        {&_nimbrelButtonExitGame, &IngameMenuButtonListener::OnExitGame},
    };
    for (const auto& [button, handler] : entries)
        if (NimbrelButton* b = button->Get()) f(*b, handler);
}

void IngameMenuButtonListener::OnEnable() {
    ForEachButton([this](NimbrelButton& b, Handler h) { b.OnClickAnimated.Add(this, h); });
}

void IngameMenuButtonListener::OnDisable() {
    ForEachButton([this](NimbrelButton& b, Handler h) { b.OnClickAnimated.Remove(this, h); });
}

void IngameMenuButtonListener::OnResume(NimbrelUIBase*) {
    MenuUIManager::RequestMenuUIState(MenuUIState::IN_GAME_SCREEN);
}

void IngameMenuButtonListener::OnRestart(NimbrelUIBase*) {
    // Without an application instance the click does nothing.
    if (ApplicationManager* application = ApplicationManager::Instance()) application->RestartGameScene();
}

void IngameMenuButtonListener::OnSettings(NimbrelUIBase*) {
    MenuUIManager::RequestMenuUIState(MenuUIState::SETTING_MENU_SCREEN);
}

void IngameMenuButtonListener::OnMainMenu(NimbrelUIBase*) {
    MenuUIManager::RequestMenuUIState(MenuUIState::UNLOADING_SCENE_SCREEN);
}

void IngameMenuButtonListener::OnExitGame(NimbrelUIBase*) {
    if (ApplicationManager* application = ApplicationManager::Instance()) application->QuitApplication();
}

// Call this before the component is enabled: OnEnable hooks the buttons held at that moment, and
// OnDisable unhooks those held then, so swapping them in between would leave the old ones hooked.
void IngameMenuButtonListener::SetButtons(NimbrelButton* resume, NimbrelButton* restart,
                                          NimbrelButton* settings, NimbrelButton* mainMenu,
                                          NimbrelButton* exitGame) {
    _nimbrelButtonResume = resume;
    _nimbrelButtonRestart = restart;
    _nimbrelButtonSettings = settings;
    _nimbrelButtonMainMenu = mainMenu;
    _nimbrelButtonExitGame = exitGame;
}

}  // namespace nimbrel
