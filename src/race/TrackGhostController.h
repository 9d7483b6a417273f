#pragma once
// Ghost laps of the loaded race track: every lap flown is recorded and saved at the front of the track's
// ghost file, which keeps the five newest; at each lap start every stored lap is replayed as a coloured
// ghost drone. A finished lap joins the stored laps in memory at once, so the next lap already replays it;
// the file follows on a worker. The file is read and written on that one worker, one job after another, so a
// load never reads a half-written file and two saves never interleave; a lap is saved to the track it was
// flown on, whatever track is loaded by the time its save runs.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "core/SerialWorker.h"
#include "engine/core/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "race/GhostData.h"
#include "race/GhostRecorderController.h"

namespace nimbrel {

class GhostClock;
class GhostPlaybackController;
class PausableGhostClock;
class Rigidbody;
class TrackGeneratorController;
class TrackLapController;
struct GhostPoseSnapshot;

class TrackGhostController : public Component {
public:
    static constexpr int AMOUNT_OF_PARALEL_GHOST_PLAYING = 5;
    static constexpr int POOL_COUNT_OF_RECORDERS = 3;
    static constexpr int POOL_COUNT_OF_PLAYBACKS = 10;
    static constexpr const char* POOL_OBJECT_RECORDER_NAME = "Ghost Recorder Controller";
    static constexpr const char* POOL_OBJECT_PLAYBACK_NAME = "Ghost Playback Controller";

    // Builds a ghost file's new list: the new lap first, then the stored laps, five at most.
    static GhostData WithNewLap(const GhostData& stored, GhostDataPerLap lap);

    // The load of the stored laps was queued; the worker may already be running it.
    static inline Event<> OnStoredLapsLoadQueued;

    void SaveRecording(GhostRecorderController* recorder, GhostDataPerLap lap,
                       const GhostRecorderController::Destination& destination);
    void ReleasePoolObject(GameObject* poolObjectToRelease);
    void ReleasePlaybackObject(GameObject* playbackPoolObject);
    Color GetNextTrailColor();
    void InterruptCurrentRecordingObject();
    void StopCurrentRecordingObject();
    void StopCurrentPlaybackObject();

    // The stored laps of the loaded track, or none before they are loaded and after the track is gone.
    std::shared_ptr<const GhostData> StoredLaps() const;
    const std::vector<GhostPlaybackController*>& CurrentPlaybacks() const { return _currentPlaybacking; }
    GhostRecorderController* CurrentRecording() const { return _currentRecording; }
    // True while a load or save of a ghost file is queued or running.
    bool IsBusyWithFiles() const { return _files.IsBusy(); }
    void WaitForFiles() { _files.Wait(); }

    // Scene configuration.
    void SetControllers(TrackGeneratorController* generator, TrackLapController* lap);
    void SetTemplates(std::string emptyPoolObject, std::string ghostDrone);
    void SetTrailColors(std::vector<Color> colours) { _trailColors = std::move(colours); }
    // The body whose pose is recorded (the spawned drone's, set when it is created).
    void SetDroneBody(Rigidbody* body);
    // The clock recordings and replays run on (the machine's by default); pauses are taken out of it.
    void SetClock(std::shared_ptr<const GhostClock> clock);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    struct Store {
        std::mutex Lock;
        std::shared_ptr<const GhostData> Laps;
        // Which track generation the published laps belong to; the frame loop alone raises it.
        unsigned Generation = 0;
    };

    unsigned CurrentGeneration() const;
    // Puts a finished lap in front of the stored laps of its track, if that track is still loaded.
    static void Publish(Store& store, const GhostDataPerLap& lap, unsigned generation);
    static void PublishLoaded(Store& store, GhostData loaded, unsigned generation);
    void QueueSave(const GhostDataPerLap& lap, const GhostRecorderController::Destination& destination);
    bool StartPlayback(const std::shared_ptr<const GhostData>& laps, size_t index);

    void InitializePool();
    void OnDroneCreatedCallback();
    void OnDroneDestroyedCallback();
    void OnLapStartedCallback();
    void OnLapFinishedCallback(float lapTime);
    void OnRaceRestartedCallback();
    void OnTrackGeneratedCallback();
    void OnTrackDestroyedCallback();
    void OnGamePaused();
    void OnGameUnpaused();
    void Subscribe(bool subscribe);

    // Saturated, so a ghost far ahead stands out from maps painted in greys, sand and grass, and none of them
    // the racing line's cyan.
    std::vector<Color> _trailColors{{1.0f, 0.1f, 0.85f, 0.85f},
                                    {1.0f, 0.9f, 0.0f, 0.85f},
                                    {1.0f, 0.45f, 0.0f, 0.85f},
                                    {0.35f, 1.0f, 0.1f, 0.85f},
                                    {0.55f, 0.35f, 1.0f, 0.85f}};
    std::string _prefabEmptyPoolObject;
    std::string _prefabGhostDrone;
    Ref<Component> _trackGeneratorController;
    Ref<Component> _trackLapController;
    Ref<TrackLapController> _subscribedLap;
    GhostRecorderController* _currentRecording = nullptr;
    std::vector<GhostPlaybackController*> _currentPlaybacking;
    std::shared_ptr<Store> _store = std::make_shared<Store>();
    std::shared_ptr<GhostPoseSnapshot> _pose;
    ObjectPool _poolOfRecorders;
    ObjectPool _poolOfPlaybacks;
    Ref<Component> _rigidbodyDrone;
    std::shared_ptr<PausableGhostClock> _clock;
    SerialWorker _files;
    int _trailColourIterator = -1;
    bool _playbackFailureLogged = false;
};

}  // namespace nimbrel
