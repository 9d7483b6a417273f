#pragma once
// The frame benchmarks run without a display or a sound card: software GL through SDL's offscreen driver and
// silent audio, unless the caller's environment already chose other drivers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/Window.h"

namespace nimbrel::bench {

inline void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

// A hidden window that never waits for vertical sync; null, with the benchmark skipped, without a GL context.
inline std::unique_ptr<Window> OpenHiddenWindow(benchmark::State& state, int width = WindowOptions{}.Width,
                                                int height = WindowOptions{}.Height) {
    WindowOptions options;
    options.Width = width;
    options.Height = height;
    options.Hidden = true;
    options.SwapInterval = 0;
    auto window = Window::Open(options);
    if (!window) state.SkipWithError("no GL ES 3 context (set SDL_VIDEODRIVER=offscreen)");
    return window;
}

}  // namespace nimbrel::bench
