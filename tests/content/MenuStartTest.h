#pragma once
// The start of every menu-scene test: the application's content registered and started as it starts itself,
// held at the splash so no download runs, then the backdrop and the menu loaded over it as the splash would
// load them. The tests wait for what they need themselves.
#include "content/Content.h"
#include "content/ContentNames.h"
#include "core/SceneLoadManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"
#include "support/StartUpHold.h"
#include "support/TestPromoList.h"

namespace nimbrel::testing {

class MenuStartTest : public EngineTest {
protected:
    void StartAtSplash() {
        Input::SetPhysicalControllersIgnored(true);
        UISystem::Get().SetScreenSize({2400, 1080});
        RegisterContent({.Promo = ServeTestPromoList()});
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        Frames(1);
        HoldStartUp();
    }
    static void LoadMenuOverBackdrop() {
        SceneLoadManager* loader = SceneLoadManager::Instance();
        loader->LoadScene(SceneNames::BACKGROUND, LoadSceneMode::ADDITIVE,
                          [loader] { loader->LoadScene(SceneNames::MENU, LoadSceneMode::ADDITIVE); });
    }
};

}  // namespace nimbrel::testing
