#pragma once
// Runs routines in the order they were started, each in the frame phase its current wait names.
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace nimbrel {

class RoutineScheduler {
public:
    RoutineScheduler() { _routines.reserve(256); }
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component* owner);
    // The owner has just been enabled: routines started during its creation take their first step.
    void OnOwnerEnabled(Component* owner);

    // Phases of the frame.
    void ResumeFixed();
    void ResumeFrame();
    void ResumeEndOfFrame();

    size_t RunningCount() const;
    // The routine being resumed right now (for nested starts).
    static RoutineState* Current();

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void StopState(RoutineState& state);
    static void Link(RoutineState& state);
    static void Unlink(RoutineState& state);
    bool Due(const RoutineState& state, WaitKind phase) const;
    void ResumePhase(WaitKind phase);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> _routines;
    int _depth = 0;
    int _awaitingEnableCount = 0;
};

}  // namespace nimbrel
