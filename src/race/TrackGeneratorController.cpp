/*
 * Builds a playable track from its file and takes it down again. GenerateTrack hands the read to a
 * worker through a shared LoadJob, WaitForThread picks up the result on the main thread, and
 * InstantiateTrackObjects places drone, gates and racing line before OnTrackGenerated fires.
 * _trackData doubles as the sign that a track stands: it is set before anything is built and
 * cleared only by DestroyTrack, which must run before another GenerateTrack is accepted. A load
 * dropped midway is recognised by its generation number, not by stopping the worker.
 */
#include "race/TrackGeneratorController.h"

#include <cmath>

#include "core/SettingsManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "race/DetectionGate.h"
#include "race/LoadWorker.h"

namespace nimbrel {

// DestroyTrack removes the children of the visual and detector parents, whoever put them there, so
// keep anything that must outlive a track out from under them.
void TrackGeneratorController::SetParents(Transform* spawnPoint, Transform* visualParent,
                                          Transform* detectorParent) {
    _transformDroneSpawnPoint = spawnPoint;
    _transformVisualParent = visualParent;
    _transformDetectorParent = detectorParent;
}

void TrackGeneratorController::SetLineRenderer(LineRenderer* lineRenderer) {
    _lineRenderer = lineRenderer;
}

// Held as a plain Component because the header only forward declares LineRenderer; SetLineRenderer
// is the one place that fills it, so the cast fits. Null when none was set, which the callers here
// check.
LineRenderer* TrackGeneratorController::GetLineRenderer() const {
    return static_cast<LineRenderer*>(_lineRenderer.Get());
}

void TrackGeneratorController::GenerateTrack(const std::string& sceneName, const std::string& trackName,
                                             std::function<void()> callback, std::function<void()> onFailed) {
    if (_trackData) {
        Log::Error(
            "TrackGeneratorController :: DestroyTrack :: Can't generate new track, because one is already "
            "loaded!");
        return;
    }
    if (IsLoading()) {
        Log::Error("TrackGeneratorController :: LoadTrackData :: Already loading something.");
        return;
    }
    // Stored only after both refusals, so a rejected call leaves the callbacks of the running load
    // alone; its own two are then never run.
    _callback = std::move(callback);
    _onFailed = std::move(onFailed);
    auto job = std::make_shared<LoadJob>();
    job->Path = RaceFiles::TrackFilePath(sceneName, trackName);
    _loadJob = job;
    const bool started = StartLoadWorker(_threadLoadTrackData, job, [](LoadJob& load) {
        load.Result = RaceFiles::ReadTrack(load.Path, load.Track);
        if (load.Result == RaceFiles::ReadResult::MISSING)
            Log::Error(Str("TrackGeneratorController :: LoadTrackData :: Track with name of '", load.Path,
                           "' does not exist."));
    });
    // Without a worker nothing would fill in the result, so it is set here and WaitForThread takes
    // its failure branch.
    if (!started) job->Result = RaceFiles::ReadResult::UNREADABLE;
    _loadRoutine = StartRoutine(WaitForThread(job, _loadGeneration));
}

Routine TrackGeneratorController::WaitForThread(std::shared_ptr<LoadJob> job, unsigned generation) {
    // Always a frame first: the drone that the track puts at its start is made after the call returns.
    co_await WaitForLoadWorker(_threadLoadTrackData, job);
    _loadRoutine.Reset();
    // DestroyTrack raised the number while the file was being read and has already emptied both
    // callbacks, so the result is dropped without an event.
    if (generation != _loadGeneration) co_return;
    if (job->Result == RaceFiles::ReadResult::LOADED) {
        _trackData = std::move(job->Track);
        InstantiateTrackObjects();
        co_return;
    }
    _callback = {};
    std::function<void()> onFailed = std::move(_onFailed);
    _onFailed = {};
    OnTrackLoadFailed.Invoke(job->Path);
    if (onFailed) onFailed();
}

namespace {

// A copy made at its pose: colliders join the physics world where they stand, so a gate never overlaps every
// gate placed before it at the parent's origin for a step.
GameObject* InstantiateAt(const std::string& templateName, Transform* parent, const GateData& gate) {
    const Vector3 local = gate.LocalPosition.ToVector3();
    const Quaternion localRotation = gate.LocalRotation.ToQuaternion();
    GameObject* copy = parent ? Instantiate(templateName, parent->TransformPoint(local),
                                            parent->Rotation() * localRotation, parent)
                              : Instantiate(templateName, local, localRotation);
    if (!copy) return nullptr;
    // The local pose as the file has it, not as it reads back from the world pose.
    copy->GetTransform()->SetLocalPosition(local);
    copy->GetTransform()->SetLocalRotation(localRotation);
    return copy;
}

// A trigger whose opening is no size a drone could pass through, or one no float box can be.
bool IsPassableOpening(const CustomSerializable::Vector3& scale) {
    constexpr float MIN = TrackGeneratorController::MIN_TIMING_GATE_OPENING;
    constexpr float MAX = TrackGeneratorController::MAX_TIMING_GATE_OPENING;
    // Only width and height count; depth (Z) is not looked at. Both bounds are inclusive, and a
    // NaN fails every comparison and so is refused. An opening of 3 x 0.05 m fails on Y, one of 3
    // x 2 m passes.
    return scale.X >= MIN && scale.X <= MAX && scale.Y >= MIN && scale.Y <= MAX;
}

}  // namespace

void TrackGeneratorController::InstantiateTrackObjects() {
    ResetDronePosition();
    const nimbrel::TrackData& track = *_trackData;
    InstantiateVisualGates(track);
    Transform* detectorParent = _transformDetectorParent.Get();
    for (size_t i = 0; i < track.TimerGateData.size(); ++i) {
        const GateData& gate = track.TimerGateData[i];
        if (!IsPassableOpening(gate.LocalScale)) {
            Log::Warning(Str("TrackGeneratorController :: InstantiateTrackObjects :: timing gate ", i,
                             " has an opening of ", gate.LocalScale.X, " x ", gate.LocalScale.Y,
                             " m, which no drone can pass; it is left out"));
            // The copies keep the file's order but not its numbering: with gate 1 left out, gate 2
            // is the second copy made.
            continue;
        }
        GameObject* copy = InstantiateAt(_prefabDetectionGate, detectorParent, gate);
        if (!copy) continue;
        // Built resting, icon and all: a gate tests the drone only while it is the one to pass next, which
        // the lap controller activates on a race track; elsewhere no gate can be passed, so none tests
        // anything and a step costs the same however many gates stand.
        if (auto* detection = copy->GetComponent<DetectionGate>()) {
            // The opening goes to the trigger box here rather than to the transform's scale,
            // whereas a decoration gate is scaled as a whole.
            detection->SetBoxColliderSize(gate.LocalScale.ToVector3());
            detection->DeactivateGate();
        } else {
            copy->SetActive(false);
        }
    }

    std::vector<Vector3> anchors;
    anchors.reserve(track.BezierLapPoints.size());
    for (const auto& point : track.BezierLapPoints) anchors.push_back(point.ToVector3());
    auto path = std::make_shared<const BezierPath>(anchors);
    if (path->IsEmpty()) {
        if (!anchors.empty())
            Log::Warning(
                "TrackGeneratorController :: InstantiateTrackObjects :: the racing line's points make no "
                "line");
        _racingLinePath.reset();
        SetLineRendererVisiblity(false);
    } else {
        _racingLinePath = std::move(path);
        SetLineRendererVisiblity(true);
        SyncLineRendererWithBezierPath();
    }

    OnTrackGenerated.Invoke();
    // Emptied before the call, so a callback that destroys this track and starts another load does
    // not have its new callbacks wiped afterwards.
    std::function<void()> callback = std::move(_callback);
    _callback = {};
    _onFailed = {};
    if (callback) callback();
}

// Compares the gate's name with each configured slot in turn. With slots A, empty and B, a gate
// naming B passes over A, logs an error at the empty slot and is placed by the last.
void TrackGeneratorController::InstantiateVisualGates(const nimbrel::TrackData& track) {
    Transform* visualParent = _transformVisualParent.Get();
    for (size_t i = 0; i < track.VisualGateData.size(); ++i) {
        const GateData& gate = track.VisualGateData[i];
        bool placed = false;
        for (const std::string& prefab : _prefabsVisualGates) {
            // A slot naming no template is as empty as one naming none.
            if (prefab.empty() || !Templates::Exists(prefab)) {
                Log::Error(
                    "TrackGeneratorController :: InstantiateTrackObjects :: Missing gate visual prefab.");
                continue;
            }
            if (prefab != gate.PrefabName) continue;
            GameObject* copy = InstantiateAt(prefab, visualParent, gate);
            if (!copy) continue;
            copy->GetTransform()->SetLocalScale(gate.LocalScale.ToVector3());
            placed = true;
        }
        if (!placed)
            Log::Warning(Str("TrackGeneratorController :: InstantiateTrackObjects :: decoration gate ", i,
                             " names no gate template ('", gate.PrefabName, "'); its place stays empty"));
    }
}

void TrackGeneratorController::SyncLineRendererWithBezierPath() {
    LineRenderer* line = GetLineRenderer();
    if (!line || !_racingLinePath) return;
    // One point per spacing, rounded down: a line of 12.34 m gives 123 points from 0 to 12.2 m,
    // plus a repeat of the first to close the loop, so 124 positions. One place under the cap is
    // kept for that closing point.
    const double points = std::floor(static_cast<double>(_racingLinePath->Length()) / LINE_POINT_SPACING);
    int count = static_cast<int>(std::min(points, static_cast<double>(MAX_LINE_POSITIONS - 1)));
    if (points > MAX_LINE_POSITIONS - 1)
        Log::Warning(
            "TrackGeneratorController :: SyncLineRendererWithBezierPath :: the racing line is cut short");
    _linePositions.resize(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
        _linePositions[static_cast<size_t>(i)] =
            _racingLinePath->GetPointAtDistance(static_cast<float>(i) * LINE_POINT_SPACING);
    _linePositions.back() = _linePositions.front();
    line->SetPositionCount(count + 1);
    line->SetPositions(_linePositions);
}

void TrackGeneratorController::SetLineRendererVisiblity(bool visible) {
    LineRenderer* line = GetLineRenderer();
    if (!line) return;
    SettingsManager* settings = SettingsManager::Instance();
    // A line assistance of 0 keeps the line hidden whatever the caller asks; without a settings
    // manager it counts as 1, so the line may show.
    const int assistance = settings ? settings->GeneralSettings().LineAssistance : 1;
    line->SetEnabled(visible && assistance != 0);
}

void TrackGeneratorController::DestroyTrack(bool) {
    if (!_trackData) {
        Log::Error(
            "TrackGeneratorController :: DestroyTrack :: Can't destroy track, because it hasn't been loaded "
            "yet!");
        // A track still loading would otherwise stand up afterwards, with its map gone.
        if (IsLoading()) {
            // Makes WaitForThread drop the result. The worker runs on, and IsLoading stays true
            // until it is through, so a new GenerateTrack is refused until then.
            ++_loadGeneration;
            _callback = {};
            _onFailed = {};
        }
        return;
    }
    // Fires while the gates and track data still stand, for listeners that need them;
    // OnTrackDestroyed follows when the data is gone.
    OnTrackPreDestroyed.Invoke();
    for (Transform* parent : {_transformVisualParent.Get(), _transformDetectorParent.Get()}) {
        if (!parent) continue;
        // Counts down so that a child leaving the list does not shift the ones still to be
        // visited.
        for (int i = parent->ChildCount() - 1; i >= 0; --i) Destroy(parent->GetChild(i)->GetGameObject());
    }
    _trackData.reset();
    _racingLinePath.reset();
    SetLineRendererVisiblity(false);
    OnTrackDestroyed.Invoke();
}

void TrackGeneratorController::ResetDronePosition() {
    if (!_trackData) {
        Log::Warning("TrackGeneratorController :: ResetDronePosition :: no track is loaded");
        return;
    }
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    if (!spawner) return;
    spawner->SetDronePosition(_trackData->DronePosition.ToVector3(),
                              _trackData->DroneRotation.ToQuaternion());
}

}  // namespace nimbrel
