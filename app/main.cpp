// The nimbrel executable: opens the window, registers the content and starts at the splash scene, which runs
// the start-up (data check and download, backdrop, menus) on to the main menu.
//
//   nimbrel [--frames N] [--screenshot out.png] [--quit-at-main-menu]
// --frames ends the run after N frames; --screenshot saves the last frame as a PNG; --quit-at-main-menu ends
// the run once the main menu has faded in (scripts/measure-startup times start-up with it).
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "core/MenuUIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/localization/TableLocalization.h"
#include "engine/platform/Application.h"
#include "engine/platform/Host.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace {

// Says how long start-up took, once: from the start of the process to the main menu faded in.
void ReportMainMenuShown(const nimbrel::Stopwatch& sinceStart, bool quit) {
    using namespace nimbrel;
    static bool reported = false;
    MenuUIManager::OnTransitionInDone.Add(&reported, [&sinceStart, quit](MenuUIState state) {
        if (state != MenuUIState::MAIN_MENU_SCREEN || reported) return;
        reported = true;
        Log::Info("Nimbrel :: the main menu is shown " + std::to_string(sinceStart.ElapsedMilliseconds()) +
                  " ms after start");
        if (quit) Application::Quit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace nimbrel;
    Stopwatch sinceStart;
    sinceStart.Start();
    long long frames = -1;
    std::string screenshot;
    bool quitAtMainMenu = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--quit-at-main-menu") == 0)
            quitAtMainMenu = true;
    }
    Log::Info(std::string("Nimbrel ") + NIMBREL_VERSION + " starting");
    int code = 1;
    {
        Engine engine;
        InstallLocalizationTables();
        std::unique_ptr<Window> window = Window::Open();
        if (!window) return 1;
        RegisterContent();
        ReportMainMenuShown(sinceStart, quitAtMainMenu);
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        code = Host::Run(engine, *window, frames);
        if (!screenshot.empty())
            if (RenderSystem* renderer = RenderSystem::Instance()) renderer->Capture()->WritePng(screenshot);
    }
    // Settings, highscores and ghosts still being written reach the disk before the process ends.
    PendingWorkers::JoinAll();
    return code;
}
