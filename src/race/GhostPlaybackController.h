#pragma once
// One replayed lap: a ghost drone that a worker moves from sample to sample every 50 ms and that the frame
// loop glides after, with no colliders, so it never passes a gate or touches a wall.
#include <atomic>
#include <memory>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "race/GhostDataPerLap.h"

namespace nimbrel {

class GameObject;
class GhostClock;
class TrackGhostController;
struct GhostPublishedPose;

class GhostPlaybackController : public Component {
public:
    static constexpr int PLAYBACK_TIME_RATE = 50;
    static constexpr const char* PLAYBACK_CHILD_OBJECT_NAME = "GHOST DRONE";
    // Samples skipped at the start of a replay.
    static constexpr size_t FIRST_PLAYED_SAMPLE = 12;

    // `lap` is shared, never copied: stored laps are not changed once published. False when the replay
    // could not start (nothing will hand this object back to its pool then).
    bool PlayPlayback(std::shared_ptr<const GhostDataPerLap> lap, Color trailColour);
    void StopPlayback();
    bool IsPlaying() const { return _job && _job->Running.load(); }
    GameObject* GhostDrone() const;
    // The pose the worker last handed over (what the ghost glides towards).
    Vector3 PublishedPosition() const;

    void SetTrackGhostController(TrackGhostController* owner) { _trackGhostController = owner; }
    void SetClock(std::shared_ptr<const GhostClock> clock) { _clock = std::move(clock); }
    void SetGhostTemplate(std::string templateName) { _ghostTemplate = std::move(templateName); }

    void LateUpdate() override;

private:
    struct Job {
        std::atomic<bool> Run{true};
        std::atomic<bool> Running{true};
        std::shared_ptr<GhostPublishedPose> Pose;
    };
    static void PlaybackLoop(Job& job, const GhostDataPerLap& lap, const GhostClock& clock, double start);
    Routine WaitForThreadFinishCoroutine(std::shared_ptr<Job> job);

    float _lerpPosition = 5.0f;
    float _lerpRotation = 5.0f;
    Ref<GameObject> _dronePlaybackObject;
    std::shared_ptr<Job> _job;
    RoutineHandle _waitRoutine;
    std::shared_ptr<const GhostClock> _clock;
    std::string _ghostTemplate;
    TrackGhostController* _trackGhostController = nullptr;
};

}  // namespace nimbrel
