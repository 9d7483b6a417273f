/*
 * Records the drone's flight lap by lap and flies the stored laps back as ghosts. FixedUpdate
 * copies the drone's pose into a locked snapshot that the recorder is given; a lap start begins a
 * recording and the replays, a lap finish publishes the new lap and queues its save. The lists in
 * _store are not edited in place: a new one is swapped in under the lock, so a replay can go on
 * reading the old. The generation number ties a list to its track, and file work goes through the
 * _files queue in order.
 */
#include "race/TrackGhostController.h"

#include "core/ApplicationManager.h"
#include "core/NimbrelPaths.h"
#include "drone/SpawnDroneManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "race/GhostClock.h"
#include "race/GhostPlaybackController.h"
#include "race/GhostShared.h"
#include "race/PausableGhostClock.h"
#include "race/RaceFiles.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"

namespace nimbrel {

// Newest lap first; what exceeds the limit falls off the end, where the oldest laps sit. With a
// limit of 3, stored C, B, A and a new D become D, C, B.
GhostData TrackGhostController::WithNewLap(const GhostData& stored, GhostDataPerLap lap) {
    GhostData result;
    result.Data.reserve(AMOUNT_OF_PARALEL_GHOST_PLAYING);
    result.Data.push_back(std::move(lap));
    for (const GhostDataPerLap& old : stored.Data) {
        if (result.Data.size() >= static_cast<size_t>(AMOUNT_OF_PARALEL_GHOST_PLAYING)) break;
        result.Data.push_back(old);
    }
    return result;
}

void TrackGhostController::SetControllers(TrackGeneratorController* generator, TrackLapController* lap) {
    _trackGeneratorController = generator;
    _trackLapController = lap;
}

void TrackGhostController::SetTemplates(std::string emptyPoolObject, std::string ghostDrone) {
    _prefabEmptyPoolObject = std::move(emptyPoolObject);
    _prefabGhostDrone = std::move(ghostDrone);
    InitializePool();
}

void TrackGhostController::SetClock(std::shared_ptr<const GhostClock> clock) {
    _clock = std::make_shared<PausableGhostClock>(std::move(clock));
}

void TrackGhostController::Awake() {
    _currentPlaybacking.clear();
    _pose = std::make_shared<GhostPoseSnapshot>();
    if (!_clock) SetClock(GhostClock::Steady());
    InitializePool();
}

// Called from both Awake and SetTemplates, because either may come first; the pools are set up by
// the first call that has a template name, and only once.
void TrackGhostController::InitializePool() {
    if (_prefabEmptyPoolObject.empty() || _poolOfRecorders.IsInitialized()) return;
    _poolOfRecorders.Init(_prefabEmptyPoolObject, GetTransform(), POOL_COUNT_OF_RECORDERS);
    _poolOfPlaybacks.Init(_prefabEmptyPoolObject, GetTransform(), POOL_COUNT_OF_PLAYBACKS);
}

// Only the pointer is copied under the lock. The list behind it is const, so the caller can read
// it unlocked while a newer one is published.
std::shared_ptr<const GhostData> TrackGhostController::StoredLaps() const {
    std::lock_guard lock(_store->Lock);
    return _store->Laps;
}

void TrackGhostController::Subscribe(bool subscribe) {
    SpawnDroneManager::OnDroneCreated.Hook(this, &TrackGhostController::OnDroneCreatedCallback, subscribe);
    SpawnDroneManager::OnDroneDestroyed.Hook(this, &TrackGhostController::OnDroneDestroyedCallback,
                                             subscribe);
    TrackGeneratorController::OnTrackGenerated.Hook(this, &TrackGhostController::OnTrackGeneratedCallback,
                                                    subscribe);
    TrackGeneratorController::OnTrackDestroyed.Hook(this, &TrackGhostController::OnTrackDestroyedCallback,
                                                    subscribe);
    ApplicationManager::OnGamePaused.Hook(this, &TrackGhostController::OnGamePaused, subscribe);
    ApplicationManager::OnGameUnaused.Hook(this, &TrackGhostController::OnGameUnpaused, subscribe);
    // Remembers which lap controller was hooked, so unhooking reaches that one even if
    // SetControllers has named another since.
    if (subscribe) _subscribedLap = static_cast<TrackLapController*>(_trackLapController.Get());
    if (TrackLapController* lap = _subscribedLap.Get()) {
        lap->OnLapStarted.Hook(this, &TrackGhostController::OnLapStartedCallback, subscribe);
        lap->OnLapFinished.Hook(this, &TrackGhostController::OnLapFinishedCallback, subscribe);
        lap->OnRaceRestarted.Hook(this, &TrackGhostController::OnRaceRestartedCallback, subscribe);
    }
    if (!subscribe) _subscribedLap.Reset();
}

void TrackGhostController::OnEnable() {
    Subscribe(true);
    // A drone made while this was disabled raised no event here, so the present one is looked up
    // by hand.
    OnDroneCreatedCallback();
}

void TrackGhostController::OnDisable() {
    Subscribe(false);
    InterruptCurrentRecordingObject();
    StopCurrentPlaybackObject();
}

void TrackGhostController::OnDroneCreatedCallback() {
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    GameObject* drone = spawner ? spawner->DroneInstance() : nullptr;
    SetDroneBody(drone ? drone->GetComponent<Rigidbody>() : nullptr);
}

void TrackGhostController::SetDroneBody(Rigidbody* body) {
    _rigidbodyDrone = body;
}

void TrackGhostController::OnDroneDestroyedCallback() {
    _rigidbodyDrone = nullptr;
}

void TrackGhostController::FixedUpdate() {
    auto* body = static_cast<Rigidbody*>(_rigidbodyDrone.Get());
    if (!body) return;
    const Vector3 position = body->Position();
    const Quaternion rotation = body->Rotation();
    // Both parts change under one lock, so a reader holding it cannot pair one step's position
    // with another's rotation. With no drone body the last pose stays.
    std::lock_guard lock(_pose->Lock);
    _pose->Position = position;
    _pose->Rotation = rotation;
}

void TrackGhostController::OnGamePaused() {
    if (_clock) _clock->Pause();
}

void TrackGhostController::OnGameUnpaused() {
    if (_clock) _clock->Resume();
}

unsigned TrackGhostController::CurrentGeneration() const {
    std::lock_guard lock(_store->Lock);
    return _store->Generation;
}

void TrackGhostController::OnTrackGeneratedCallback() {
    TrackManager* tracks = TrackManager::Instance();
    if (!tracks) return;
    unsigned generation = 0;
    {
        // Before the load is queued: a worker that runs at once must find the generation it loads for.
        std::lock_guard lock(_store->Lock);
        generation = ++_store->Generation;
        // Null means no list yet: laps finished before the read is through start one, which
        // PublishLoaded then merges.
        _store->Laps.reset();
    }
    _playbackFailureLogged = false;
    const std::string path =
        NimbrelPaths::GetGhostFileForMapAndTrack(tracks->Map().BuildSceneName, tracks->TrackName());
    // The job holds the store itself rather than this controller, so it has something to publish
    // to even if the controller goes first.
    std::shared_ptr<Store> store = _store;
    _files.Enqueue(
        [store, path, generation] { PublishLoaded(*store, RaceFiles::ReadGhosts(path), generation); });
    OnStoredLapsLoadQueued.Invoke();
}

void TrackGhostController::PublishLoaded(Store& store, GhostData loaded, unsigned generation) {
    std::lock_guard lock(store.Lock);
    // A track torn down (or replaced) meanwhile has no use for this list.
    if (store.Generation != generation) return;
    if (store.Laps) {
        // Laps finished before the file was read are newer than every lap in it.
        GhostData merged = *store.Laps;
        // With a limit of 3, laps E, D published meanwhile and C, B, A in the file give E, D, C.
        // The read was queued before the saves of E and D, so neither can turn up twice.
        for (GhostDataPerLap& old : loaded.Data) {
            if (merged.Data.size() >= static_cast<size_t>(AMOUNT_OF_PARALEL_GHOST_PLAYING)) break;
            merged.Data.push_back(std::move(old));
        }
        loaded = std::move(merged);
    }
    store.Laps = std::make_shared<const GhostData>(std::move(loaded));
}

void TrackGhostController::Publish(Store& store, const GhostDataPerLap& lap, unsigned generation) {
    std::lock_guard lock(store.Lock);
    // A lap that ends after its track was replaced stays out of the new track's list; its save is
    // queued regardless.
    if (store.Generation != generation) return;
    store.Laps = std::make_shared<const GhostData>(WithNewLap(store.Laps ? *store.Laps : GhostData(), lap));
}

void TrackGhostController::OnTrackDestroyedCallback() {
    InterruptCurrentRecordingObject();
    StopCurrentPlaybackObject();
    std::lock_guard lock(_store->Lock);
    ++_store->Generation;
    _store->Laps.reset();
}

void TrackGhostController::OnLapStartedCallback() {
    TrackManager* tracks = TrackManager::Instance();
    GameObject* recorderObject = _poolOfRecorders.GetObject();
    if (recorderObject && tracks) {
        auto* recorder = recorderObject->GetComponent<GhostRecorderController>();
        if (!recorder) {
            recorderObject->SetName(POOL_OBJECT_RECORDER_NAME);
            recorder = recorderObject->AddComponent<GhostRecorderController>();
        }
        recorder->SetTrackGhostController(this);
        _currentRecording = recorder;
        const std::string& scene = tracks->Map().BuildSceneName;
        // Destination and generation are fixed at the start of the lap, so it goes to the file of
        // the track it was flown on even if the track changes before it is saved.
        recorder->StartRecording(
            _pose, _clock,
            {NimbrelPaths::GetGhostDirectoryForMap(scene),
             NimbrelPaths::GetGhostFileForMapAndTrack(scene, tracks->TrackName()), CurrentGeneration()});
    }
    // The list as published right now, with the lap that has just ended in front.
    std::shared_ptr<const GhostData> laps = StoredLaps();
    if (!laps) return;
    // The rest would fail the same way.
    for (size_t i = 0; i < laps->Data.size(); ++i)
        if (!StartPlayback(laps, i)) break;
}

// Takes a pooled object and sets it up afresh, since it may have served another lap. The pointer
// passed to PlayPlayback aims at one lap but shares ownership of the whole list, so the samples
// live on while it is held, even after a newer list is published. False tells the caller to stop
// trying.
bool TrackGhostController::StartPlayback(const std::shared_ptr<const GhostData>& laps, size_t index) {
    GameObject* playbackObject = _poolOfPlaybacks.GetObject();
    if (!playbackObject) return false;
    auto* playback = playbackObject->GetComponent<GhostPlaybackController>();
    if (!playback) {
        playbackObject->SetName(POOL_OBJECT_PLAYBACK_NAME);
        playback = playbackObject->AddComponent<GhostPlaybackController>();
    }
    playback->SetTrackGhostController(this);
    playback->SetClock(_clock);
    playback->SetGhostTemplate(_prefabGhostDrone);
    // Shares the published list rather than copying ten thousand samples on the frame loop.
    if (playback->PlayPlayback(std::shared_ptr<const GhostDataPerLap>(laps, &laps->Data[index]),
                               GetNextTrailColor())) {
        _currentPlaybacking.push_back(playback);
        return true;
    }
    // Not started, so nothing would ever hand it back: the pool would grow at every lap start.
    ReleasePlaybackObject(playbackObject);
    // One warning per track: the flag is cleared when the next track is generated.
    if (_playbackFailureLogged) return false;
    _playbackFailureLogged = true;
    Log::Warning(
        Str("TrackGhostController :: OnLapStartedCallback :: a ghost could not be replayed (ghost "
            "template \"",
            _prefabGhostDrone, "\")"));
    return false;
}

void TrackGhostController::OnLapFinishedCallback(float lapTime) {
    GhostRecorderController* recorder = _currentRecording;
    _currentRecording = nullptr;
    GhostDataPerLap lap;
    GhostRecorderController::Destination destination;
    if (recorder && recorder->TakeRecording(lapTime, lap, destination)) {
        // In memory first, so the next lap start finds this lap without waiting for the disk.
        Publish(*_store, lap, destination.Generation);
        QueueSave(lap, destination);
    } else if (recorder) {
        recorder->StopRecording();
    }
    StopCurrentPlaybackObject();
}

void TrackGhostController::OnRaceRestartedCallback() {
    InterruptCurrentRecordingObject();
    StopCurrentPlaybackObject();
}

void TrackGhostController::SaveRecording(GhostRecorderController* recorder, GhostDataPerLap lap,
                                         const GhostRecorderController::Destination& destination) {
    Publish(*_store, lap, destination.Generation);
    QueueSave(lap, destination);
    if (recorder) ReleasePoolObject(recorder->GetGameObject());
    // The next lap may already have its own recorder, which must stay current.
    if (recorder == _currentRecording) _currentRecording = nullptr;
}

void TrackGhostController::QueueSave(const GhostDataPerLap& lap,
                                     const GhostRecorderController::Destination& destination) {
    // Queued behind any save still running: the two never interleave and neither lap is lost. The merge
    // reads the file of the lap's own track, which every earlier save of it has already reached.
    _files.Enqueue([destination, lap] {
        // Merged with the file rather than with _store, which may by now belong to another track.
        // An unreadable or missing file reads as empty, so the lap is then saved alone.
        GhostData saved = WithNewLap(RaceFiles::ReadGhosts(destination.Path), lap);
        RaceFiles::WriteGhosts(destination.Directory, destination.Path, saved);
    });
}

// Both pools are handed the object, so a caller need not know which one it came from.
void TrackGhostController::ReleasePoolObject(GameObject* poolObjectToRelease) {
    _poolOfRecorders.ReleaseObject(poolObjectToRelease);
    _poolOfPlaybacks.ReleaseObject(poolObjectToRelease);
}

void TrackGhostController::ReleasePlaybackObject(GameObject* playbackPoolObject) {
    ReleasePoolObject(playbackPoolObject);
}

// Steps on before reading and wraps: with 3 colours, index 2 is followed by 0. The position
// carries over from lap to lap, and a replay that fails to start uses up a colour too.
Color TrackGhostController::GetNextTrailColor() {
    if (_trailColors.empty()) return Color::White();
    ++_trailColourIterator;
    if (_trailColourIterator >= static_cast<int>(_trailColors.size())) _trailColourIterator = 0;
    return _trailColors[static_cast<size_t>(_trailColourIterator)];
}

// Interrupts the recorder while it is still out of the pool, and only then releases and forgets
// it.
void TrackGhostController::InterruptCurrentRecordingObject() {
    if (!_currentRecording) return;
    _currentRecording->InterruptRecording();
    ReleasePoolObject(_currentRecording->GetGameObject());
    _currentRecording = nullptr;
}

void TrackGhostController::StopCurrentRecordingObject() {
    if (_currentRecording) _currentRecording->StopRecording();
}

void TrackGhostController::StopCurrentPlaybackObject() {
    // StopPlayback must not change this list while the loop runs; ReleasePlaybackObject keeps to
    // that, as it only touches the pools.
    for (GhostPlaybackController* playback : _currentPlaybacking) playback->StopPlayback();
    _currentPlaybacking.clear();
}

}  // namespace nimbrel
