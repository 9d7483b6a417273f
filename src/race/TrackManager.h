#pragma once
// The race tracks' manager: remembers the chosen map and track, has the track built once the map's scene has
// loaded, runs the in-flight restart (drone back to the start, laps back to zero), and is where the rest of
// the system reaches the track generator, the lap controller and the highscore controller.
//
// The map and track screens sit above this subsystem, so they hand their choices to the three
// On...Callback methods; the training manager, which sits above it too, hears OnEndTrainingProcess.
#include <functional>
#include <string>

#include "core/Maps.h"
#include "core/MenuUIState.h"
#include "core/Singleton.h"
#include "core/TrackManagerHooks.h"
#include "engine/core/Event.h"

namespace nimbrel {

class TrackGeneratorController;
class TrackHighscoreController;
class TrackLapController;

class TrackManager : public Singleton<TrackManager>, public TrackManagerHooks {
public:
    static constexpr const char* TRAINING_TRACK_NAME = "Training";
    static constexpr const char* TRACK_MISSING_TERM = "User Display Notification/Track Missing";

    // The scene loader asks for any training to end after a flight's map is gone.
    static inline Event<> OnEndTrainingProcess;

    nimbrel::TrackGeneratorController* TrackGeneratorController() const;
    nimbrel::TrackLapController* TrackLapController() const;
    nimbrel::TrackHighscoreController* TrackHighscoreController() const;
    const nimbrel::Map& Map() const { return _map; }
    const std::string& TrackName() const { return _trackName; }
    // The map and FREESTYLE track of the last free flight whose track stood in this run; empty before one.
    const std::string& LastFreeFlightMap() const { return _lastFreeFlightMap; }
    const std::string& LastFreeFlightTrack() const { return _lastFreeFlightTrack; }

    // The callback (may be empty) runs once the track stands.
    void GenerateTrack(std::function<void()> callback);
    // Stores the choice first, even when the generator then refuses.
    void GenerateTrack(const nimbrel::Map& map, const std::string& trackName, std::function<void()> callback);
    void DestroyTrack(bool destroyImmediate);
    void ResetDronePosition();

    // The screens' choices.
    void OnMapChosenCallback(const nimbrel::Map& map);
    void OnTrainingTrackSelectedCallback();
    void OnTrackSelectedCallback(const std::string& trackFilePath);

    // Scene configuration.
    void SetControllers(nimbrel::TrackGeneratorController* generator, nimbrel::TrackLapController* lap,
                        nimbrel::TrackHighscoreController* highscore);

    // The scene loader's side.
    const nimbrel::Map* ChosenMap() const override;
    void GenerateTrack(std::function<void()> onTrackGenerated, std::function<void()> onTrackFailed) override;
    void EndTrainingProcess() override;
    void DestroyTrack() override { DestroyTrack(false); }
    bool CanRestartTrack() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    void GenerateChosenTrack(std::function<void()> callback, std::function<void()> onFailed);
    void OnGameSceneRestart();
    void OnTransitionInDone(MenuUIState newState);
    void RememberFreeFlight();

    Ref<Component> _trackGeneratorController;
    Ref<Component> _trackLapController;
    Ref<Component> _trackHighscoreController;
    nimbrel::Map _map;
    std::string _trackName;
    std::string _lastFreeFlightMap;
    std::string _lastFreeFlightTrack;
};

}  // namespace nimbrel
