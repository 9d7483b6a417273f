/*
 * Registers a builder under each scene name, then has the template modules register theirs; the
 * builders run later, when a scene is built, with the servers given here.
 */
#include "content/Content.h"

#include "content/ContentNames.h"
#include "content/DroneTemplates.h"
#include "content/GateTemplates.h"
#include "content/MapScenes.h"
#include "content/MenuScenes.h"
#include "content/OverlayContent.h"
#include "content/RaceContent.h"
#include "content/TrainingContent.h"
#include "engine/scene/Scene.h"

namespace nimbrel {

void RegisterContent(const ContentServers& servers) {
    // The lambda keeps its own copy of the data server: servers may be bound to the default
    // argument, a temporary that is gone after the call, while the builder runs later.
    SceneManager::RegisterScene(SceneNames::SPLASH,
                                [data = servers.Data](Scene& scene) { BuildSplashScene(scene, data); });
    SceneManager::RegisterScene(SceneNames::BACKGROUND, BuildBackgroundScene);
    SceneManager::RegisterScene(SceneNames::MENU,
                                [promo = servers.Promo](Scene& scene) { BuildMenuScene(scene, promo); });
    SceneManager::RegisterScene(SceneNames::STADIUM, BuildStadiumMap);
    SceneManager::RegisterScene(SceneNames::QUARRY, BuildQuarryMap);
    SceneManager::RegisterScene(SceneNames::WAREHOUSE, BuildWarehouseMap);
    RegisterMenuTemplates();
    DroneTemplates::Register();
    GateTemplates::Register();
    RaceContent::RegisterTemplates();
    TrainingContent::RegisterTemplates();
    OverlayContent::RegisterTemplates();
}

}  // namespace nimbrel
