#pragma once
// A stopwatch on the engine's physics clock, read in whole milliseconds. Race times follow the simulated
// flight (passes are found after physics steps), so they come out the same however fast the frames run.
#include "engine/scene/Engine.h"

namespace nimbrel {

class RaceStopwatch {
public:
    void Start() {
        if (_running) return;
        _startedAt = Now();
        _running = true;
    }
    void Stop() {
        if (!_running) return;
        _accumulated += Now() - _startedAt;
        _running = false;
    }
    void Restart() {
        _accumulated = 0;
        _startedAt = Now();
        _running = true;
    }
    bool IsRunning() const { return _running; }
    long long ElapsedMilliseconds() const {
        const double seconds = _accumulated + (_running ? Now() - _startedAt : 0.0);
        // Rounded, so steps of 0.02 s summed in binary do not lose a millisecond.
        return static_cast<long long>(seconds * 1000.0 + 0.5);
    }
    // Milliseconds / 1000, as every race time is handed out.
    float ElapsedSeconds() const { return static_cast<float>(ElapsedMilliseconds()) / 1000.0f; }

private:
    static double Now() { return Engine::Current().GetClock().fixedTime; }

    double _accumulated = 0;
    double _startedAt = 0;
    bool _running = false;
};

}  // namespace nimbrel
