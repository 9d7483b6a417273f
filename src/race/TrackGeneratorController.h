#pragma once
// Turns a track file into a flyable track: the file is read on a worker thread; back on the main thread the
// drone is put at the start pose, the decoration and timing gates are placed, and the racing line is built
// and drawn. Three static events tell the race controllers and the display that a track stands or goes.
//
// A load always ends: a missing or unreadable file ends it without a track, with one log line and
// OnTrackLoadFailed (so the loading screen is left rather than waited on forever).
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Threads.h"
#include "engine/math/BezierPath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "race/RaceFiles.h"
#include "race/TrackData.h"

namespace nimbrel {

class LineRenderer;
class Transform;

class TrackGeneratorController : public Component {
public:
    static constexpr bool BEZIER_CURVE_IS_CLOSED = true;
    // Metres between the racing line's drawn points.
    static constexpr float LINE_POINT_SPACING = 0.1f;
    // Cap on the drawn points (20 km of line).
    static constexpr int MAX_LINE_POSITIONS = 200000;
    // Width and height in metres a timing gate's opening may have: a drone fits through the smallest, and a
    // box of the largest is still exact in floats.
    static constexpr float MIN_TIMING_GATE_OPENING = 0.1f;
    static constexpr float MAX_TIMING_GATE_OPENING = 1000.0f;

    static inline Event<> OnTrackGenerated;
    static inline Event<> OnTrackPreDestroyed;
    static inline Event<> OnTrackDestroyed;
    // A load ended without a track (missing or unreadable file); with the file's path.
    static inline Event<const std::string&> OnTrackLoadFailed;

    // Starts loading and building; returns at once. `callback` runs after OnTrackGenerated once the track
    // stands; `onFailed` when the load ends without one.
    void GenerateTrack(const std::string& sceneName, const std::string& trackName,
                       std::function<void()> callback, std::function<void()> onFailed = {});
    void DestroyTrack(bool destroyImmediate = false);
    void ResetDronePosition();
    void SetLineRendererVisiblity(bool visible);

    Transform* TransformDroneSpawnPoint() const { return _transformDroneSpawnPoint.Get(); }
    Transform* TransformVisualParent() const { return _transformVisualParent.Get(); }
    Transform* TransfromDetectorParent() const { return _transformDetectorParent.Get(); }
    // The loaded track, or none.
    const nimbrel::TrackData* TrackData() const { return _trackData ? &*_trackData : nullptr; }
    // The racing line of the loaded track; none when it has no line. Never changed once built.
    std::shared_ptr<const BezierPath> RacingLinePath() const { return _racingLinePath; }
    LineRenderer* GetLineRenderer() const;
    bool IsFreestyle() const { return _trackData && _trackData->TrackType == TrackType::FREESTYLE; }
    bool IsTraining() const { return _trackData && _trackData->TrackType == TrackType::TRAINING; }
    bool IsLoading() const { return _loadRoutine.IsRunning() || (_loadJob && _loadJob->Running.load()); }

    // Scene configuration.
    void SetParents(Transform* spawnPoint, Transform* visualParent, Transform* detectorParent);
    void SetLineRenderer(LineRenderer* lineRenderer);
    void SetPrefabDetectionGate(std::string templateName) { _prefabDetectionGate = std::move(templateName); }
    // Empty names are empty slots.
    void SetPrefabsVisualGates(std::vector<std::string> templateNames) {
        _prefabsVisualGates = std::move(templateNames);
    }

private:
    struct LoadJob {
        std::string Path;
        nimbrel::TrackData Track;
        RaceFiles::ReadResult Result = RaceFiles::ReadResult::MISSING;
        // The worker's handle: set until its very last step, which publishes the result.
        std::atomic<bool> Running{true};
    };

    Routine WaitForThread(std::shared_ptr<LoadJob> job, unsigned generation);
    void InstantiateTrackObjects();
    void InstantiateVisualGates(const nimbrel::TrackData& track);
    void SyncLineRendererWithBezierPath();

    Ref<Transform> _transformDroneSpawnPoint;
    Ref<Transform> _transformVisualParent;
    Ref<Transform> _transformDetectorParent;
    std::shared_ptr<const BezierPath> _racingLinePath;
    Ref<Component> _lineRenderer;
    std::string _prefabDetectionGate;
    std::vector<std::string> _prefabsVisualGates;
    RoutineHandle _loadRoutine;
    // Joined when this component goes, so the worker never outlives it; it touches only its own job.
    WorkerThread _threadLoadTrackData;
    std::shared_ptr<LoadJob> _loadJob;
    std::optional<nimbrel::TrackData> _trackData;
    std::function<void()> _callback;
    std::function<void()> _onFailed;
    // A destroy during a load makes the running load's result stale.
    unsigned _loadGeneration = 0;
    std::vector<Vector3> _linePositions;
};

}  // namespace nimbrel
