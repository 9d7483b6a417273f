#include "race/TrackHighscoreController.h"

#include <algorithm>

#include "core/NimbrelPaths.h"
#include "engine/core/Log.h"
#include "race/LoadWorker.h"
#include "race/RaceFiles.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"

namespace nimbrel {

// The first kept time that is slower decides the place. For 30, 32 and 35, a time of 29 is a new
// best, while 32 passes its equal and enters ahead of 35. A time slower than all of them still
// enters while fewer than five are kept.
TrackHighscoreController::Placing TrackHighscoreController::Classify(const std::vector<float>& times,
                                                                     float time) {
    if (times.empty()) return Placing::NEW_BEST_TIME;
    for (size_t i = 0; i < times.size(); ++i)
        if (time < times[i]) return i == 0 ? Placing::NEW_BEST_TIME : Placing::TOP_PICK_TIME;
    return times.size() < static_cast<size_t>(KEEP_RECORD_COUNT) ? Placing::TOP_PICK_TIME
                                                                 : Placing::NO_HIGHSCORE;
}

// Sorting before the cut makes the slowest time the one that drops out: 31.5 added to 30, 31, 32,
// 33, 34 removes 34.
void TrackHighscoreController::Insert(std::vector<float>& times, float time) {
    times.push_back(time);
    std::sort(times.begin(), times.end());
    if (times.size() > static_cast<size_t>(KEEP_RECORD_COUNT)) times.resize(KEEP_RECORD_COUNT);
}

void TrackHighscoreController::SetControllers(TrackGeneratorController* generator, TrackLapController* lap) {
    _trackGeneratorController = generator;
    _trackLapController = lap;
}

void TrackHighscoreController::OnEnable() {
    Subscribe(true);
}

void TrackHighscoreController::OnDisable() {
    Subscribe(false);
}

void TrackHighscoreController::Subscribe(bool subscribe) {
    TrackGeneratorController::OnTrackGenerated.Hook(this, &TrackHighscoreController::OnTrackGeneratedCallback,
                                                    subscribe);
    TrackGeneratorController::OnTrackDestroyed.Hook(this, &TrackHighscoreController::OnTrackDestroyedCallback,
                                                    subscribe);
    if (subscribe) _subscribedLap = static_cast<TrackLapController*>(_trackLapController.Get());
    // A lap controller gone meanwhile took its event, and this handler, with it.
    if (_subscribedLap)
        _subscribedLap->OnRaceFinished.Hook(this, &TrackHighscoreController::OnRaceFinishedCallback,
                                            subscribe);
    if (!subscribe) _subscribedLap.Reset();
}

void TrackHighscoreController::OnTrackGeneratedCallback() {
    TrackManager* tracks = TrackManager::Instance();
    if (!tracks) return;
    const std::string path =
        NimbrelPaths::GetHighscoreFileForMapAndTrack(tracks->Map().BuildSceneName, tracks->TrackName());
    if (_loadRoutine.IsRunning() || _threadLoadTrackHighscore.IsRunning()) {
        Log::Error("This should not have happened...repot to dev team!");
        return;
    }
    auto job = std::make_shared<LoadJob>();
    job->Path = path;
    StartLoadWorker(_threadLoadTrackHighscore, job,
                    [](LoadJob& load) { load.Data = RaceFiles::ReadHighscores(load.Path); });
    _loadRoutine = StartRoutine(WaitForLoadThreadCoroutine(job));
}

Routine TrackHighscoreController::WaitForLoadThreadCoroutine(std::shared_ptr<LoadJob> job) {
    // Never in the frame of OnTrackGenerated itself, and one frame after the worker is seen done.
    co_await WaitForLoadWorker(_threadLoadTrackHighscore, job);
    co_await NextFrame();
    _highscoreData = std::move(job->Data);
    _loadRoutine.Reset();
    OnHighscoreDataLoaded.Invoke(_highscoreData);
}

void TrackHighscoreController::OnRaceFinishedCallback() {
    auto* lap = static_cast<TrackLapController*>(_trackLapController.Get());
    const float t = lap ? lap->CurrentStopwatchTime() : 0.0f;
    switch (Classify(_highscoreData.TrackTimes, t)) {
        case Placing::NEW_BEST_TIME:
            // Listeners run before the insertion, so HighscoreData() still shows them the former
            // list.
            OnNewBestTime.Invoke(t);
            UpdateHighscoreDataObject(t);
            break;
        case Placing::TOP_PICK_TIME:
            OnTopPickTime.Invoke(t);
            UpdateHighscoreDataObject(t);
            break;
        case Placing::NO_HIGHSCORE:
            OnNoHighscore.Invoke(t);
            break;
    }
}

void TrackHighscoreController::UpdateHighscoreDataObject(float trackTime) {
    Insert(_highscoreData.TrackTimes, trackTime);
    TrackManager* tracks = TrackManager::Instance();
    if (!tracks) return;
    // The paths and the list are fixed now: a save still running when the pilot changes track writes the
    // track the race was flown on.
    const std::string& scene = tracks->Map().BuildSceneName;
    std::string directory = NimbrelPaths::GetHighscoreDirectoryForMap(scene);
    std::string path = NimbrelPaths::GetHighscoreFileForMapAndTrack(scene, tracks->TrackName());
    // A save asked for while one runs waits for it on the same worker, so the file ends with this list.
    _saver.Enqueue([directory = std::move(directory), path = std::move(path), data = _highscoreData] {
        RaceFiles::WriteHighscores(directory, path, data);
    });
}

}  // namespace nimbrel
