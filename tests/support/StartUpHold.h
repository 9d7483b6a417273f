#pragma once
// Scene tests that walk the start-up themselves (loading the backdrop and the menu on their own) take the
// splash scene's start-up sequence away first, so it neither checks the data nor loads scenes beside them.
#include "core/SimDataDownloader.h"
#include "engine/scene/Scene.h"
#include "screens/SplashScreenController.h"

namespace nimbrel::testing {

inline void HoldStartUp() {
    for (SplashScreenController* controller : FindObjectsOfType<SplashScreenController>(true))
        Destroy(controller);
    for (SimDataDownloader* downloader : FindObjectsOfType<SimDataDownloader>(true)) Destroy(downloader);
}

}  // namespace nimbrel::testing
