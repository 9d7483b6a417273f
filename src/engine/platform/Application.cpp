/*
 * Static entry points that pass each request to whatever currently serves it: the current engine,
 * the current window, or the URL opener with SDL as fallback. Each copes with its target being
 * absent.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/scene/Engine.h"

namespace nimbrel {

void Application::Quit() {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

std::string Application::Version() {
    return NIMBREL_VERSION;
}

bool Application::IsFocused() {
    Window* window = Window::Current();
    // With no window the application counts as focused.
    return !window || window->HasFocus();
}

namespace {
Application::UrlOpener& Opener() {
    static Application::UrlOpener opener;
    return opener;
}
}  // namespace

void Application::SetUrlOpener(UrlOpener opener) {
    Opener() = std::move(opener);
}

bool Application::OpenUrl(std::string_view url) {
    // The address may come from downloaded data: never hand the desktop anything but a web page.
    bool web = url.starts_with("https://") || url.starts_with("http://");
    // The prefix match is case sensitive, and a space, line break or quote anywhere refuses the
    // whole address.
    if (!web || url.find_first_of(" \t\r\n\"'`") != std::string_view::npos) {
        Log::Error(Str("Application :: OpenUrl :: refused ", url));
        return false;
    }
    if (Opener()) return Opener()(std::string(url));
    // A string_view need not end in a null, so SDL gets a copy.
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Warning(Str("Application :: OpenUrl :: ", SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace nimbrel
