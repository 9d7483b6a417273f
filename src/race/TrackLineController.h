#pragma once
// Shows only the stretch of the racing line just ahead of the drone. A worker projects the drone onto the
// track's path every 33 ms and turns its place into a fraction of the lap with a look-ahead; each frame the
// line's material receives that fraction and the visible share of the line. When the fraction jumps between
// two cycles (the drone cut across the loop, say), the projection is held to points between the previous
// and the active timing gate until the next gate becomes active. Runs only while line assistance is on and
// the track has a line.
//
// The worker reads a path and a track length of its own (the path is never changed once built), so nothing
// it reads can be replaced under it; it is stopped and joined before a track goes and before this
// component does.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/math/BezierPath.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class DetectionGate;
class LineRenderer;
class Material;
class TrackGeneratorController;
struct TrackData;

class TrackLineController : public Component {
public:
    static constexpr int CALCULATE_PATH_POSITION_REFRESH_RATE = 33;
    static constexpr const char* SHADER_KEY_WORD_UPDATE_LINE = "_PercentagePoint";
    static constexpr const char* SHADER_KEY_WORD_VIEWABLE_PORTION = "_PercentageOfViewablePortion";
    // Cap on the fallback points one gate stretch can make, whatever the data says.
    static constexpr int MAX_MANUAL_POINTS = 10000;

    // How far ahead of the drone the shown stretch starts, and how long it is, in metres.
    static constexpr float IN_FRONT_OF_DRONE_METERS = 2.0f;
    static constexpr float LINE_LENGTH_METERS = 40.0f;
    // Spacing of the fallback points between two gates, in metres.
    static constexpr float MAX_DISTANCE_BETWEEN_MANUAL_POINTS = 1.0f;
    // A change of the fraction between two cycles larger than this is a jump, not flight along the line.
    static constexpr float MAX_DISTANCE_TO_BREAK_PERCENTAGE_WITH_OFFSET = 0.01f;
    void SetLineRenderer(LineRenderer* lineRenderer);
    void SetTrackGeneratorController(TrackGeneratorController* generator);

    // The published progress fraction, 0..1.
    float PercentageWithOffset() const { return _percentageWithOffset.load(); }
    bool IsOutsideLineBounds() const { return _isOutsideLineBounds.load(); }
    bool IsCalculating() const { return _runCalculatePathPositionThread; }
    std::vector<float> ManualPointsOnPath() const;

    void StartCalculatingPathPosition();
    void StopCalculatingPathPosition();
    // The projection of one point, as a worker cycle makes it (for a track of `trackLength` metres).
    void CalculateTrackPercentage(const BezierPath& path, float trackLength, Vector3 worldPoint);
    void RecalculatePointsAlongPath(float maxDistance, Vector3 onePoint, Vector3 secondPoint);
    // The fallback point nearest to `dronePosition`; false when there is none.
    bool GetClosestCalculatedPointFromDroneOnPath(Vector3 dronePosition, Vector3& closest) const;
    void UpdateMaterialPercentagePoint(float percentage);
    // One worker cycle on the given drone position (what the worker runs every 33 ms).
    void CalculationCycle(const BezierPath& path, float trackLength, Vector3 dronePosition);

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe(bool subscribe);
    void HookSettings(bool hook);
    struct ManualPoints {
        std::vector<float> Distances;
        std::vector<Vector3> Positions;
    };

    void OnGateActivated(DetectionGate* previousGate, DetectionGate* currentGate);
    void OnTrackGenerated();
    void OnTrackDestroyed();
    void OnGeneralSettingsChanged(bool containsChange);
    // The track's Length, or the line's own when the file's is none.
    float LapLength(const TrackData& track, const BezierPath& path);
    void CalculatePathPositionAsync(std::shared_ptr<const BezierPath> path, float trackLength);
    bool LineAssistanceOn() const;
    std::shared_ptr<const ManualPoints> Manual() const;
    // An empty set of points to fill: the one replaced last time once the worker has let go of it, so a gate
    // passed allocates nothing.
    std::shared_ptr<ManualPoints> TakeSpare();

    Ref<Component> _lineRenderer;
    Ref<Component> _trackGeneratorController;
    // Worker-side projection state (read by the main thread only while no worker runs).
    float _lengthOnPath = 0;
    float _percentageFromPathLength = 0;
    float _overflow = 0;
    bool _overflowHappend = true;
    float _percentageWithOffsetPreviousFrame = 0;
    std::atomic<float> _percentageWithOffset{0};
    std::atomic<bool> _isOutsideLineBounds{false};
    // Written by the main thread each frame, read by the worker: the three coordinates as one unit.
    mutable std::mutex _dronePositionMutex;
    Vector3 _dronePosition;
    Material* _materialLineRenderer = nullptr;
    int _idPercentagePoint = -1;
    int _idViewablePortion = -1;
    // Replaced as a whole at a gate activation, read by the worker.
    mutable std::mutex _manualMutex;
    std::shared_ptr<const ManualPoints> _manual = std::make_shared<ManualPoints>();
    std::shared_ptr<ManualPoints> _spare;
    bool _runCalculatePathPositionThread = false;
    bool _lengthWarned = false;
    bool _subscribedToSettings = false;
    std::atomic<bool> _stopRequested{false};
    std::mutex _sleepMutex;
    std::condition_variable _sleep;
    WorkerThread _threadCalculatePathPosition;
};

}  // namespace nimbrel
