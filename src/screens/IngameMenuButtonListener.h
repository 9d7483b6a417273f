#pragma once
// The pause menu's five buttons, heard once their click animation has played: back to the flight, restart
// (the application decides whether a restart is possible), settings, back to the main menu, and exit.
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelButton;
class NimbrelUIBase;

class IngameMenuButtonListener : public Component {
public:
    void SetButtons(NimbrelButton* resume, NimbrelButton* restart, NimbrelButton* settings,
                    NimbrelButton* mainMenu, NimbrelButton* exitGame);

    void OnResume(NimbrelUIBase* widget);
    void OnRestart(NimbrelUIBase* widget);
    void OnSettings(NimbrelUIBase* widget);
    void OnMainMenu(NimbrelUIBase* widget);
    void OnExitGame(NimbrelUIBase* widget);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Hooks (or unhooks) every button's finished click to its handler.
    void HookButtons(bool hook);

    Ref<NimbrelButton> _nimbrelButtonResume;
    Ref<NimbrelButton> _nimbrelButtonRestart;
    Ref<NimbrelButton> _nimbrelButtonSettings;
    Ref<NimbrelButton> _nimbrelButtonMainMenu;
    Ref<NimbrelButton> _nimbrelButtonExitGame;
};

}  // namespace nimbrel
