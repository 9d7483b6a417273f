#pragma once
// A stopwatch on the engine's physics clock, read in whole milliseconds. Race times follow the simulated
// flight (passes are found after physics steps), so they come out the same however fast the frames run.
// A gate pass falls between two steps; the stopwatch is started and read at that moment, handed in as a
// time of the physics clock, so laps are not whole steps long.
#include <cmath>

#include "engine/scene/Engine.h"

namespace nimbrel {

class RaceStopwatch {
public:
    void Start() { Start(Now()); }
    void Start(double at) {
        if (_running) return;
        _startedAt = at;
        _running = true;
    }
    void Stop() { Stop(Now()); }
    void Stop(double at) {
        if (!_running) return;
        _accumulated += at - _startedAt;
        _running = false;
    }
    void Restart() { Restart(Now()); }
    void Restart(double at) {
        _accumulated = 0;
        _startedAt = at;
        _running = true;
    }
    bool IsRunning() const { return _running; }
    long long ElapsedMilliseconds() const { return ElapsedMilliseconds(Now()); }
    long long ElapsedMilliseconds(double at) const {
        const double seconds = _accumulated + (_running ? at - _startedAt : 0.0);
        // Rounded, so steps of 0.02 s summed in binary do not lose a millisecond.
        return std::llround(seconds * 1000.0);
    }
    // Milliseconds / 1000, as every race time is handed out.
    float ElapsedSeconds() const { return ElapsedSeconds(Now()); }
    float ElapsedSeconds(double at) const { return static_cast<float>(ElapsedMilliseconds(at)) / 1000.0f; }

private:
    static double Now() { return Engine::Current().GetClock().fixedTime; }

    double _accumulated = 0;
    double _startedAt = 0;
    bool _running = false;
};

}  // namespace nimbrel
