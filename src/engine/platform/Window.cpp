/*
 * Opens a single SDL window with its GL context, ties the graphics device and display backends to
 * its lifetime, and pumps SDL events into the engine. Open builds up in a fixed order: video
 * subsystem, GL attributes, window, context, device, backends. The destructor takes these down
 * while the context still exists for the backends' removal. In each frame PollEvents drains the
 * queue and Swap presents the image.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DisplayBackends.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace nimbrel {

// Each failure path releases by hand just what has been made so far, because no Window object
// exists yet whose destructor could do it.
std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (_current) {
        Log::Error("Window :: Open :: a window is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(Str("Window :: Open :: SDL video is not available (", SDL_GetError(), ")"));
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both calls.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Depth and multisampling live in the renderer's own buffers, so the window needs neither.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    // High-density drawing lets the framebuffer exceed the window size: a 1280 x 720 window at
    // scale 2 has a 2560 x 1440 drawable.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.Hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdlWindow = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, options.Width, options.Height, flags);
    if (!sdlWindow) {
        Log::Error(Str("Window :: Open :: cannot create the window (", SDL_GetError(), ")"));
        // SDL counts subsystem starts, so every successful init needs exactly one matching quit.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        Log::Error(Str("Window :: Open :: no OpenGL ES 3.0 context (", SDL_GetError(), ")"));
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. Once the two handles are
    // stored, the destructor owns all cleanup.
    std::unique_ptr<Window> window(new Window());
    window->_window = sdlWindow;
    window->_context = context;
    _current = window.get();
    // Creating the context also made it current, which the GL queries in this call depend on.
    GraphicsDevice::OnContextCreated();
    // The backends hand over the store's current quality (vsync included); the window's own interval comes
    // last.
    InstallDisplayBackends(*window);
    window->SetSwapInterval(options.SwapInterval);
    return window;
}

Window::~Window() {
    // The backends go first, while the window and context they were installed for still exist.
    if (_current == this) {
        RemoveDisplayBackends();
        _current = nullptr;
    }
    // Marks the context as gone before deleting it, so a GPU resource released later sees
    // IsCurrent() return false and can skip its GL calls.
    GraphicsDevice::OnContextLost();
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return w;
}
int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return h;
}
int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // A zero drawable size falls back to the window size.
    return w > 0 ? w : Width();
}
int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h > 0 ? h : Height();
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window, title.c_str());
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(Str("Window :: SetFullscreen :: ", SDL_GetError()));
}

// Returns true when some interval was applied, and records the one in force, not the one asked
// for: a request for -1 may store 1. On failure the recorded value stays as it was.
bool Window::SetSwapInterval(int interval) {
    if (SDL_GL_SetSwapInterval(interval) == 0) {
        _swapInterval = interval;
        return true;
    }
    // Adaptive sync is optional; plain sync is the closest.
    if (interval == -1 && SDL_GL_SetSwapInterval(1) == 0) {
        _swapInterval = 1;
        return true;
    }
    Log::Info(
        Str("Window :: SetSwapInterval :: ", interval, " is not supported here (", SDL_GetError(), ")"));
    return false;
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

// Runs until the queue is empty. The focus flag filters repeated events, so the engine is notified
// only when focus really changes.
void Window::PollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                engine.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !_focused) {
                    _focused = true;
                    engine.NotifyFocus(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _focused) {
                    _focused = false;
                    engine.NotifyFocus(false);
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL also sends SDL_QUIT when the last window closes, so one click can
                    // request a quit twice.
                    engine.RequestQuit();
                }
                break;
            default:
                break;
        }
        // With a window open the window is the single event pump; input gets every event it polls.
        engine.GetSystem<InputSystem>().HandleEvent(event);
        // Listeners run after input has seen the event. The event is static, so subscriptions are
        // not tied to one Window object.
        OnEvent.Invoke(event);
    }
}

// SDL lists a size once per refresh rate and pixel format. Only its first appearance is kept, so
// 1920 x 1080 at 144 and at 60 Hz gives one entry and SDL's order is preserved.
std::vector<std::pair<int, int>> Window::DisplayResolutions() const {
    std::vector<std::pair<int, int>> modes;
    int display = SDL_GetWindowDisplayIndex(_window);
    // A negative index means SDL could not tell the display, so the first one is used.
    if (display < 0) display = 0;
    // A failed query returns a negative count, which skips the loop and leads to the fallback
    // below.
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // Virtual displays (the offscreen driver) may report empty modes.
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            std::pair<int, int> size{mode.w, mode.h};
            if (std::find(modes.begin(), modes.end(), size) == modes.end()) modes.push_back(size);
        }
    }
    // Callers get at least one entry, even when no usable mode was reported.
    if (modes.empty()) modes.emplace_back(DrawableWidth(), DrawableHeight());
    return modes;
}

}  // namespace nimbrel
