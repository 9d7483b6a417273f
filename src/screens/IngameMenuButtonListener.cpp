/*
 * Maps the pause menu's buttons to requests for a new menu state or to calls on the application.
 * Enabling hooks the buttons and disabling unhooks them through one shared table, so the handlers
 * act only while the menu is enabled. The clicked widget is ignored, because each button has a
 * handler of its own.
 */
#include "screens/IngameMenuButtonListener.h"

#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "widgets/ButtonClickTable.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {

void IngameMenuButtonListener::HookButtons(bool hook) {
    using Self = IngameMenuButtonListener;
    // A new button needs a row here as well as its field and handler; the row covers both hooking
    // and unhooking.
    static constexpr ButtonClickHandler<Self> CLICKS[] = {
        {&Self::_nimbrelButtonResume, &Self::OnResume},
        {&Self::_nimbrelButtonRestart, &Self::OnRestart},
        {&Self::_nimbrelButtonSettings, &Self::OnSettings},
        {&Self::_nimbrelButtonMainMenu, &Self::OnMainMenu},
        {&Self::_nimbrelButtonExitGame, &Self::OnExitGame},
    };
    HookClicksAnimated(*this, CLICKS, hook);
}

void IngameMenuButtonListener::OnEnable() {
    HookButtons(true);
}

void IngameMenuButtonListener::OnDisable() {
    HookButtons(false);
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
    // Goes to the unloading state rather than straight to a main menu state, so the flight scene
    // is dealt with first.
    MenuUIManager::RequestMenuUIState(MenuUIState::UNLOADING_SCENE_SCREEN);
}

void IngameMenuButtonListener::OnExitGame(NimbrelUIBase*) {
    if (ApplicationManager* application = ApplicationManager::Instance()) application->QuitApplication();
}

void IngameMenuButtonListener::SetButtons(NimbrelButton* resume, NimbrelButton* restart,
                                          NimbrelButton* settings, NimbrelButton* mainMenu,
                                          NimbrelButton* exitGame) {
    // HookButtons reads these fields when the component is enabled, so they should be set before
    // that.
    _nimbrelButtonResume = resume;
    _nimbrelButtonRestart = restart;
    _nimbrelButtonSettings = settings;
    _nimbrelButtonMainMenu = mainMenu;
    _nimbrelButtonExitGame = exitGame;
}

}  // namespace nimbrel
