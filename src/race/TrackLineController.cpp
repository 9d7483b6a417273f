#include "race/TrackLineController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "core/SettingsManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/DetectionGate.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackLapController.h"

namespace nimbrel {

void TrackLineController::SetLineRenderer(LineRenderer* lineRenderer) {
    _lineRenderer = lineRenderer;
}

void TrackLineController::SetTrackGeneratorController(TrackGeneratorController* generator) {
    _trackGeneratorController = generator;
}

// Only the pointer is copied under the lock. A reader keeps its set alive through the shared
// pointer even if a gate activation publishes a new one meanwhile.
std::shared_ptr<const TrackLineController::ManualPoints> TrackLineController::Manual() const {
    std::lock_guard lock(_manualMutex);
    return _manual;
}

std::vector<float> TrackLineController::ManualPointsOnPath() const {
    return Manual()->Distances;
}

void TrackLineController::OnEnable() {
    Subscribe(true);
}

void TrackLineController::OnDisable() {
    Subscribe(false);
    // A disabled controller hears no destroy any more; its worker goes now.
    StopCalculatingPathPosition();
}

void TrackLineController::Subscribe(bool subscribe) {
    TrackLapController::OnGateActivated.Hook(this, &TrackLineController::OnGateActivated, subscribe);
    TrackGeneratorController::OnTrackGenerated.Hook(this, &TrackLineController::OnTrackGenerated, subscribe);
    TrackGeneratorController::OnTrackDestroyed.Hook(this, &TrackLineController::OnTrackDestroyed, subscribe);
    if (!subscribe) HookSettings(false);
}

// Heard only while a track stands, at most once.
void TrackLineController::HookSettings(bool hook) {
    if (_subscribedToSettings == hook) return;
    _subscribedToSettings = hook;
    SettingsManager::OnGeneralSettingsChanged.Hook(this, &TrackLineController::OnGeneralSettingsChanged,
                                                   hook);
}

void TrackLineController::OnDestroy() {
    StopCalculatingPathPosition();
}

void TrackLineController::Start() {
    // UpdateMaterialPercentagePoint may call this again while the ids are unset, so it has to stay
    // repeatable.
    if (auto* line = static_cast<LineRenderer*>(_lineRenderer.Get()))
        _materialLineRenderer = line->GetMaterial();
    // Looked up once: the frame only sets the values.
    _idPercentagePoint = Shader::PropertyToId(SHADER_KEY_WORD_UPDATE_LINE);
    _idViewablePortion = Shader::PropertyToId(SHADER_KEY_WORD_VIEWABLE_PORTION);
}

bool TrackLineController::LineAssistanceOn() const {
    SettingsManager* settings = SettingsManager::Instance();
    // Settings that are missing or not yet verified count as line assistance off.
    return settings && settings->IsVerified() && settings->GeneralSettings().LineAssistance == 1;
}

void TrackLineController::OnTrackGenerated() {
    _lengthWarned = false;
    HookSettings(true);
    StartCalculatingPathPosition();
}

void TrackLineController::OnTrackDestroyed() {
    HookSettings(false);
    // Joined here, before the generator builds the next track's path.
    StopCalculatingPathPosition();
}

void TrackLineController::OnGeneralSettingsChanged(bool) {
    auto* generator = static_cast<TrackGeneratorController*>(_trackGeneratorController.Get());
    if (!LineAssistanceOn()) {
        // Hidden whether or not the worker ever ran.
        StopCalculatingPathPosition();
        if (generator) generator->SetLineRendererVisiblity(false);
        return;
    }
    if (_runCalculatePathPositionThread) return;
    if (generator && generator->TrackData() && generator->RacingLinePath()) {
        generator->SetLineRendererVisiblity(true);
        StartCalculatingPathPosition();
    }
}

float TrackLineController::LapLength(const TrackData& track, const BezierPath& path) {
    if (track.Length > 0 && std::isfinite(track.Length)) return track.Length;
    // A track file without a length of its own still has its line measured.
    if (!_lengthWarned) {
        _lengthWarned = true;
        Log::Warning(Str("TrackLineController :: StartCalculatingPathPosition :: the track's Length ",
                         track.Length, " is no length; the racing line's measured ", path.Length(),
                         " m are used"));
    }
    return path.Length();
}

void TrackLineController::StartCalculatingPathPosition() {
    auto* line = static_cast<LineRenderer*>(_lineRenderer.Get());
    auto* generator = static_cast<TrackGeneratorController*>(_trackGeneratorController.Get());
    if (!line || !line->Enabled() || !generator || !LineAssistanceOn()) return;
    std::shared_ptr<const BezierPath> path = generator->RacingLinePath();
    const TrackData* track = generator->TrackData();
    if (!path || path->IsEmpty() || !track) return;
    const float length = LapLength(*track, *path);
    // No length to divide by.
    if (!(length > 0)) return;
    StopCalculatingPathPosition();
    _stopRequested = false;
    _overflowHappend = true;
    _isOutsideLineBounds = false;
    _runCalculatePathPositionThread = _threadCalculatePathPosition.Start(
        [this, path, length] { CalculatePathPositionAsync(path, length); });
}

// Blocks until the worker has left its loop, so it must not be called from the worker itself.
void TrackLineController::StopCalculatingPathPosition() {
    {
        // Setting the flag under the sleep mutex keeps the worker from missing the notification
        // between testing the flag and going to sleep.
        std::lock_guard lock(_sleepMutex);
        _stopRequested = true;
    }
    _sleep.notify_all();
    _threadCalculatePathPosition.Join();
    _runCalculatePathPositionThread = false;
}

void TrackLineController::CalculatePathPositionAsync(std::shared_ptr<const BezierPath> path,
                                                     float trackLength) {
    const auto period = std::chrono::milliseconds(CALCULATE_PATH_POSITION_REFRESH_RATE);
    while (!_stopRequested) {
        Vector3 drone;
        {
            // Held just for the copy, so the main thread never waits for a projection to finish.
            std::lock_guard lock(_dronePositionMutex);
            drone = _dronePosition;
        }
        CalculationCycle(*path, trackLength, drone);
        std::unique_lock lock(_sleepMutex);
        // The wait begins after the calculation, so cycles are one period plus the calculation
        // time apart. A stop request ends the wait early.
        _sleep.wait_for(lock, period, [this] { return _stopRequested.load(); });
    }
}

void TrackLineController::CalculationCycle(const BezierPath& path, float trackLength, Vector3 dronePosition) {
    if (!_isOutsideLineBounds) CalculateTrackPercentage(path, trackLength, dronePosition);
    const float current = _percentageWithOffset;
    if (_overflowHappend) {
        // Wrapping past the lap's end is no jump.
        _overflowHappend = false;
    } else if (std::fabs(current - _percentageWithOffsetPreviousFrame) >
               MAX_DISTANCE_TO_BREAK_PERCENTAGE_WITH_OFFSET) {
        _isOutsideLineBounds = true;
    }
    _percentageWithOffsetPreviousFrame = current;
    Vector3 closest;
    if (_isOutsideLineBounds && GetClosestCalculatedPointFromDroneOnPath(dronePosition, closest))
        CalculateTrackPercentage(path, trackLength, closest);
}

void TrackLineController::CalculateTrackPercentage(const BezierPath& path, float trackLength,
                                                   Vector3 worldPoint) {
    if (path.IsEmpty() || !(trackLength > 0)) return;
    _lengthOnPath = path.GetClosestDistanceAlongPath(worldPoint);
    _percentageFromPathLength = _lengthOnPath / trackLength;
    float p = _percentageFromPathLength + IN_FRONT_OF_DRONE_METERS / trackLength;
    if (p > 1) {
        p -= 1;
        _overflow = p;
        _overflowHappend = true;
    }
    _percentageWithOffset = std::clamp(p, 0.0f, 1.0f);
}

void TrackLineController::RecalculatePointsAlongPath(float maxDistance, Vector3 onePoint,
                                                     Vector3 secondPoint) {
    auto* generator = static_cast<TrackGeneratorController*>(_trackGeneratorController.Get());
    std::shared_ptr<const BezierPath> path = generator ? generator->RacingLinePath() : nullptr;
    std::shared_ptr<ManualPoints> points = TakeSpare();
    if (path && !path->IsEmpty() && maxDistance > 0) {
        const float a = path->GetClosestDistanceAlongPath(onePoint);
        float b = path->GetClosestDistanceAlongPath(secondPoint);
        // The previous gate lies before the loop's start.
        if (a < b) b -= path->Length();
        const int n = std::min(static_cast<int>(std::floor((a - b) / maxDistance)), MAX_MANUAL_POINTS);
        for (int i = 0; i < n; ++i) {
            const float d = a - static_cast<float>(i) * maxDistance;
            points->Distances.push_back(d);
            points->Positions.push_back(path->GetPointAtDistance(d < 0 ? d + path->Length() : d));
        }
    }
    std::shared_ptr<const ManualPoints> replaced;
    {
        std::lock_guard lock(_manualMutex);
        replaced = std::exchange(_manual, std::move(points));
    }
    // Only this thread ever changes the points; the worker merely reads the copies it takes.
    _spare = std::const_pointer_cast<ManualPoints>(std::move(replaced));
}

std::shared_ptr<TrackLineController::ManualPoints> TrackLineController::TakeSpare() {
    // The worker can no longer take the spare, only let go of it: alone means nobody reads it.
    std::shared_ptr<ManualPoints> spare = std::move(_spare);
    if (!spare || spare.use_count() > 1) spare = std::make_shared<ManualPoints>();
    // Cleared, not freed: the room of earlier gaps between gates is kept for the next ones.
    spare->Distances.clear();
    spare->Positions.clear();
    return spare;
}

bool TrackLineController::GetClosestCalculatedPointFromDroneOnPath(Vector3 dronePosition,
                                                                   Vector3& closest) const {
    std::shared_ptr<const ManualPoints> manual = Manual();
    if (manual->Positions.empty()) return false;
    // A negative value marks that no point has been compared yet, as squared distances cannot be
    // negative.
    float best = -1;
    for (const Vector3& p : manual->Positions) {
        const float d = (p - dronePosition).SqrMagnitude();
        // Strictly nearer only: on equal distances the earlier point stays.
        if (best < 0 || d < best) {
            best = d;
            closest = p;
        }
    }
    return true;
}

void TrackLineController::OnGateActivated(DetectionGate* previousGate, DetectionGate* currentGate) {
    _isOutsideLineBounds = false;
    if (!previousGate || !currentGate) return;
    RecalculatePointsAlongPath(MAX_DISTANCE_BETWEEN_MANUAL_POINTS, currentGate->GetTransform()->Position(),
                               previousGate->GetTransform()->Position());
}

void TrackLineController::UpdateMaterialPercentagePoint(float percentage) {
    if (!_materialLineRenderer) return;
    auto* generator = static_cast<TrackGeneratorController*>(_trackGeneratorController.Get());
    std::shared_ptr<const BezierPath> path = generator ? generator->RacingLinePath() : nullptr;
    const float pathLength = path ? path->Length() : 0.0f;
    _materialLineRenderer->SetFloat(_idPercentagePoint, percentage);
    _materialLineRenderer->SetFloat(_idViewablePortion,
                                    pathLength > 0 ? LINE_LENGTH_METERS / pathLength * 100 : 0.0f);
}

void TrackLineController::LateUpdate() {
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    GameObject* drone = spawner ? spawner->DroneInstance() : nullptr;
    if (!drone) return;
    {
        std::lock_guard lock(_dronePositionMutex);
        _dronePosition = drone->GetTransform()->Position();
    }
    // The fraction comes from the last finished projection, so it may be older than the position
    // just stored.
    UpdateMaterialPercentagePoint(_percentageWithOffset);
}

}  // namespace nimbrel
