#pragma once
// The five best race times of the loaded track: loaded on a worker when a track stands and announced a frame
// after the load has ended; each finished race is classed as a new best time, a time that enters the list,
// or no highscore, and the list is saved on a worker unless nothing changed.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/SerialWorker.h"
#include "engine/core/Event.h"
#include "engine/core/Threads.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "race/HighscoreData.h"

namespace nimbrel {

class TrackGeneratorController;
class TrackLapController;

class TrackHighscoreController : public Component {
public:
    static constexpr int KEEP_RECORD_COUNT = 5;

    enum class Placing { NEW_BEST_TIME, TOP_PICK_TIME, NO_HIGHSCORE };

    Event<const nimbrel::HighscoreData&> OnHighscoreDataLoaded;
    Event<float> OnTopPickTime;
    Event<float> OnNewBestTime;
    Event<float> OnNoHighscore;

    // Where `time` falls among `times` (ascending): equal to a kept time is not better than it.
    static Placing Classify(const std::vector<float>& times, float time);
    // Adds `time`, keeps the list ascending and at most KEEP_RECORD_COUNT long.
    static void Insert(std::vector<float>& times, float time);

    const nimbrel::HighscoreData& HighscoreData() const { return _highscoreData; }
    bool IsLoading() const { return _loadRoutine.IsRunning(); }
    bool IsSaving() const { return _saver.IsBusy(); }
    // Blocks until every requested save has reached the disk.
    void WaitForSaves() { _saver.Wait(); }

    void SetControllers(TrackGeneratorController* generator, TrackLapController* lap);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    struct LoadJob {
        std::string Path;
        nimbrel::HighscoreData Data;
        std::atomic<bool> Running{true};
    };

    void OnTrackGeneratedCallback();
    void OnTrackDestroyedCallback() {}
    void OnRaceFinishedCallback();
    void UpdateHighscoreDataObject(float trackTime);
    Routine WaitForLoadThreadCoroutine(std::shared_ptr<LoadJob> job);

    Ref<Component> _trackGeneratorController;
    Ref<Component> _trackLapController;
    Ref<TrackLapController> _subscribedLap;
    WorkerThread _threadLoadTrackHighscore;
    SerialWorker _saver;
    nimbrel::HighscoreData _highscoreData;
    RoutineHandle _loadRoutine;
};

}  // namespace nimbrel
