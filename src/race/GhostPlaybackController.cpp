/*
 * PlayPlayback creates the ghost, then starts a worker and a waiting routine that share one Job.
 * The worker writes sample poses into the job under the pose lock, and LateUpdate copies the
 * latest one and moves the ghost part of the way to it. The worker touches only the job, the lap
 * and the clock, never scene objects. When the samples run out the ghost stays, and the object
 * goes back to its owner only once the worker has ended and the ghost is gone too.
 */
#include "race/GhostPlaybackController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "race/GhostClock.h"
#include "race/GhostShared.h"
#include "race/GhostTrailColourSetter.h"
#include "race/TrackGhostController.h"

namespace nimbrel {
namespace {

bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Linear blend then normalise; a blend that cancels out keeps the current rotation.
Quaternion Nlerp(Quaternion from, Quaternion to, float t) {
    // q and -q are the same rotation, so flipping the sign makes the blend take the shorter way
    // round.
    if (Quaternion::Dot(from, to) < 0) to = {-to.x, -to.y, -to.z, -to.w};
    const Quaternion blend{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                           from.z + (to.z - from.z) * t, from.w + (to.w - from.w) * t};
    const float length = std::sqrt(Quaternion::Dot(blend, blend));
    // Written as a negated comparison so that a NaN length also returns `from`.
    if (!(length > 1e-6f) || !std::isfinite(length)) return from;
    return {blend.x / length, blend.y / length, blend.z / length, blend.w / length};
}

}  // namespace

GameObject* GhostPlaybackController::GhostDrone() const {
    return _dronePlaybackObject.Get();
}

Vector3 GhostPlaybackController::PublishedPosition() const {
    if (!_job) return Vector3::Zero();
    std::lock_guard lock(_job->Pose->Lock);
    return _job->Pose->Position;
}

bool GhostPlaybackController::PlayPlayback(std::shared_ptr<const GhostDataPerLap> lap, Color trailColour) {
    // After StopPlayback the worker may still be ending, so a new replay is refused until Running
    // reads false.
    if (_job && _job->Running.load()) {
        Log::Error("Can't playback ghost, something went wrong, report this!");
        return false;
    }
    if (!lap) return false;
    GameObject* ghost = Instantiate(_ghostTemplate);
    if (!ghost) return false;
    ghost->GetTransform()->SetParent(GetTransform(), true);
    ghost->SetName(PLAYBACK_CHILD_OBJECT_NAME);
    if (auto* colours = ghost->GetComponent<GhostTrailColourSetter>()) colours->SetColour(trailColour);
    _dronePlaybackObject = ghost;

    auto job = std::make_shared<Job>();
    job->Pose = std::make_shared<GhostPublishedPose>();
    // The ghost appears where its replay begins (or, for a lap too short to replay, where it ended) and
    // holds that pose until the worker publishes another.
    if (!lap->Data.empty()) {
        // A lap of 8 samples gives min(12, 7) = 7, its last one. The empty check above matters
        // because size() - 1 would wrap round at zero.
        const GhostDataPerFrame& first = lap->Data[std::min(FIRST_PLAYED_SAMPLE, lap->Data.size() - 1)];
        // No lock is needed yet, as the worker that shares this pose has not been started.
        job->Pose->Position = first.DronePosition.ToVector3();
        job->Pose->Rotation = first.DroneRotation.ToQuaternion();
        ghost->GetTransform()->SetPositionAndRotation(job->Pose->Position, job->Pose->Rotation);
    }
    _job = job;
    std::shared_ptr<const GhostClock> clock = _clock ? _clock : GhostClock::Steady();
    // The worker holds its own shared references to job, lap and clock, so they outlive this
    // component if it goes first.
    GhostClock::StartWorker(clock, job->Running,
                            [job, lap, clock](double start) { PlaybackLoop(*job, *lap, *clock, start); });
    // A leftover waiting routine would release this object while the new replay is using it.
    if (_waitRoutine.IsRunning()) StopRoutine(_waitRoutine);
    _waitRoutine = StartRoutine(WaitForThreadFinishCoroutine(job));
    return true;
}

void GhostPlaybackController::PlaybackLoop(Job& job, const GhostDataPerLap& lap, const GhostClock& clock,
                                           double start) {
    GhostClock::WorkerScope done{job.Running, clock};
    size_t i = FIRST_PLAYED_SAMPLE;
    while (job.Run.load(std::memory_order_acquire)) {
        if (i >= lap.Data.size()) {
            job.Run = false;
            break;
        }
        {
            std::lock_guard lock(job.Pose->Lock);
            job.Pose->Position = lap.Data[i].DronePosition.ToVector3();
            job.Pose->Rotation = lap.Data[i].DroneRotation.ToQuaternion();
        }
        // Each deadline is counted from the start, so late wake-ups don't add up: sample 12 is
        // held until 0.05 s, sample 13 until 0.10 s. The pose lock is already released during the
        // wait.
        clock.SleepUntil(
            start + static_cast<double>(i + 1 - FIRST_PLAYED_SAMPLE) * PLAYBACK_TIME_RATE / 1000.0, job.Run);
        ++i;
    }
}

void GhostPlaybackController::LateUpdate() {
    GameObject* ghost = _dronePlaybackObject.Get();
    if (!ghost || !_job) return;
    Vector3 target;
    Quaternion targetRotation;
    {
        std::lock_guard lock(_job->Pose->Lock);
        target = _job->Pose->Position;
        targetRotation = _job->Pose->Rotation;
    }
    Transform* t = ghost->GetTransform();
    const float dt = Time::DeltaTime();
    const Vector3 current = t->Position();
    // At 0.02 s a frame the ghost covers a tenth of the remaining distance; the clamp stops a
    // frame longer than 0.2 s from overshooting.
    t->SetPosition(current + (target - current) * Mathf::Clamp(dt * _lerpPosition, 0.0f, 1.0f));
    const Quaternion rotation = t->Rotation();
    if (IsFinite(targetRotation))
        t->SetRotation(Nlerp(rotation, targetRotation, Mathf::Clamp(dt * _lerpRotation, 0.0f, 1.0f)));
}

void GhostPlaybackController::StopPlayback() {
    if (_job) _job->Run = false;
    if (GameObject* ghost = _dronePlaybackObject.Get()) Destroy(ghost);
    // Clearing the reference lets the waiting routine finish; until then it holds the object back,
    // even after the worker has ended.
    _dronePlaybackObject = nullptr;
}

Routine GhostPlaybackController::WaitForThreadFinishCoroutine(std::shared_ptr<Job> job) {
    while (job->Running.load(std::memory_order_acquire)) co_await NextFrame();
    while (_dronePlaybackObject.Get()) co_await NextFrame();
    _waitRoutine.Reset();
    if (_trackGhostController) _trackGhostController->ReleasePlaybackObject(GetGameObject());
}

}  // namespace nimbrel
