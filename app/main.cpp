// The nimbrel executable: opens the window, registers the content and starts at the splash scene, which runs
// the start-up (data check and download, backdrop, menus) on to the main menu.
//
//   nimbrel [--frames N] [--screenshot out.png]
// --frames ends the run after N frames; --screenshot saves the last frame as a PNG.
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/localization/TableLocalization.h"
#include "engine/platform/Host.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv) {
    using namespace nimbrel;
    long long frames = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
    }
    Log::Info(std::string("Nimbrel ") + NIMBREL_VERSION + " starting");
    int code = 1;
    {
        Engine engine;
        InstallLocalizationTables();
        std::unique_ptr<Window> window = Window::Open();
        if (!window) return 1;
        RegisterContent();
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        code = Host::Run(engine, *window, frames);
        if (!screenshot.empty())
            if (RenderSystem* renderer = RenderSystem::Instance()) renderer->Capture()->WritePng(screenshot);
    }
    // Settings, highscores and ghosts still being written reach the disk before the process ends.
    PendingWorkers::JoinAll();
    return code;
}
