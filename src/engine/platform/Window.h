#pragma once
// The application window with its OpenGL ES 3.0 context (SDL2). Opening it makes the context current and
// tells the renderer; events are pumped once per frame by the host: quit requests, focus changes and resizes
// are handled here, and every event is passed on to listeners (input).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace nimbrel {

class Engine;

struct WindowOptions {
    std::string Title = "Nimbrel";
    int Width = 1280;
    int Height = 720;
    bool Resizable = true;
    bool Hidden = false;
    bool Fullscreen = false;
    // 0 off, 1 on, -1 adaptive (falls back to on).
    int SwapInterval = 1;
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null (logged) when SDL cannot make the window or a GL ES 3.0 context.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    // The open window, if any.
    static Window* Current() { return _current; }

    int Width() const;
    int Height() const;
    // Size of the framebuffer in pixels (differs from Width/Height on high-density displays).
    int DrawableWidth() const;
    int DrawableHeight() const;
    bool HasFocus() const { return _focused; }
    void SetTitle(const std::string& title);
    void SetFullscreen(bool fullscreen);
    bool SetSwapInterval(int interval);
    int SwapInterval() const { return _swapInterval; }
    void Swap();

    // Handles pending events: quit asks the engine to stop, focus changes reach every component.
    void PollEvents(Engine& engine);

    // Display modes of the window's display, widest first as SDL lists them (width, height).
    std::vector<std::pair<int, int>> DisplayResolutions() const;

    // Every SDL event, after the window has handled it.
    static inline Event<const SDL_Event&> OnEvent;

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _swapInterval = 0;
    bool _focused = true;
    static inline Window* _current = nullptr;
};

}  // namespace nimbrel
