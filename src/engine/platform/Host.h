#pragma once
// The windowed main loop: pump events, step the engine with the real frame time, show the frame, then wait
// out the rest of the frame when a target frame rate is set. Vertical sync (in the swap) and the frame limit
// both apply.
namespace nimbrel {

class Engine;
class Window;

class Host {
public:
    // The longest frame time handed to the engine (a debugger pause or a window drag must not jump the
    // world).
    static constexpr float MAX_FRAME_TIME = 0.25f;

    // Runs until the engine is asked to quit (or maxFrames frames have run, when positive), then tells every
    // component that the application quits. Returns the exit code.
    static int Run(Engine& engine, Window& window, long long maxFrames = -1);
};

}  // namespace nimbrel
