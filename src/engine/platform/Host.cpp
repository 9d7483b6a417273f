/*
 * Runs the frame loop on two separate times: `previous` measures how long the last frame took,
 * `frameStart` is the deadline the frame limit waits for. Events come before the step so that the
 * engine sees this frame's input, and the wait comes after the swap.
 */
#include "engine/platform/Host.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace nimbrel {
namespace {

double Seconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

// Sleeps most of the wait and spins the last millisecond, which SDL_Delay cannot hit precisely.
void SleepUntil(double deadline) {
    // With 10.5 ms left it sleeps 9, since the cast drops the fraction, then reads the clock
    // again; from 2 ms down it only yields.
    for (double now = Seconds(); now < deadline; now = Seconds()) {
        double left = deadline - now;
        if (left > 0.002)
            SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        else
            SDL_Delay(0);
    }
}

}  // namespace

int Host::Run(Engine& engine, Window& window, long long maxFrames) {
    engine.GetSystem<RenderSystem>();
    double previous = Seconds();
    double frameStart = previous;
    for (long long frame = 0; !engine.QuitRequested() && (maxFrames <= 0 || frame < maxFrames); ++frame) {
        window.PollEvents(engine);
        // A quit raised by an event skips this frame's step and swap.
        if (engine.QuitRequested()) break;
        double now = Seconds();
        float dt = static_cast<float>(std::min(now - previous, static_cast<double>(MAX_FRAME_TIME)));
        // Takes the real time, not the clamped one: after a 2 s pause the engine steps 0.25 s and
        // the rest is dropped.
        previous = now;
        engine.Step(dt);
        window.Swap();

        int target = Time::TargetFrameRate();
        if (target > 0) {
            double period = 1.0 / target;
            // Advancing by the period instead of from the current time keeps late wake-ups from
            // adding up: a frame ending 1 ms late shortens the next wait.
            frameStart += period;
            // Far behind (a hitch): start counting afresh rather than racing to catch up.
            if (Seconds() - frameStart > period) frameStart = Seconds();
            SleepUntil(frameStart);
        } else {
            // Kept current so that a limit switched on later counts from now.
            frameStart = Seconds();
        }
    }
    engine.NotifyQuit();
    return 0;
}

}  // namespace nimbrel
