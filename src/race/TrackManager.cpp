/*
 * Keeps the chosen map and track name and turns them into calls on the track generator, so a
 * screen only stores a choice here and the later build reads it. The GenerateTrack overloads all
 * end in GenerateChosenTrack, which wraps the caller's callbacks with the missing-track message
 * and the memory of the last free flight. A restart is spread over two events: the request only
 * asks for the restart screen, and the resets wait until that screen's transition in is done.
 * Controllers are fetched anew at each use and checked for null.
 */
#include "race/TrackManager.h"

#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "engine/core/Log.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackHighscoreController.h"
#include "race/TrackLapController.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/MessageWindowParams.h"

namespace nimbrel {
// Inside the class this method's name hides the type of the same name, hence the nimbrel:: prefix
// on the type throughout. The cast holds because SetControllers, which fills the field, accepts
// only that type; the same goes for the two accessors below.
TrackGeneratorController* TrackManager::TrackGeneratorController() const {
    return static_cast<nimbrel::TrackGeneratorController*>(_trackGeneratorController.Get());
}
TrackLapController* TrackManager::TrackLapController() const {
    return static_cast<nimbrel::TrackLapController*>(_trackLapController.Get());
}
TrackHighscoreController* TrackManager::TrackHighscoreController() const {
    return static_cast<nimbrel::TrackHighscoreController*>(_trackHighscoreController.Get());
}

void TrackManager::SetControllers(nimbrel::TrackGeneratorController* generator,
                                  nimbrel::TrackLapController* lap,
                                  nimbrel::TrackHighscoreController* highscore) {
    _trackGeneratorController = generator;
    _trackLapController = lap;
    _trackHighscoreController = highscore;
}

void TrackManager::OnEnable() {
    Subscribe(true);
    // A stand-in registered first (a test's) keeps its place.
    if (!Current()) Register(this);
}

void TrackManager::OnDisable() {
    Subscribe(false);
    Unregister(this);
}

// One list serves both directions, so whatever OnEnable hooks, OnDisable unhooks. A new event
// belongs here, not in either caller.
void TrackManager::Subscribe(bool subscribe) {
    ApplicationManager::OnGameSceneRestart.Hook(this, &TrackManager::OnGameSceneRestart, subscribe);
    MenuUIManager::OnTransitionInDone.Hook(this, &TrackManager::OnTransitionInDone, subscribe);
}

// An empty scene name stands for no choice. Otherwise the pointer leads to the member itself, so a
// later choice changes what its holder sees.
const Map* TrackManager::ChosenMap() const {
    return _map.BuildSceneName.empty() ? nullptr : &_map;
}

void TrackManager::GenerateTrack(std::function<void()> callback) {
    GenerateChosenTrack(std::move(callback), {});
}

void TrackManager::GenerateTrack(const nimbrel::Map& map, const std::string& trackName,
                                 std::function<void()> callback) {
    _map = map;
    _trackName = trackName;
    // The empty second argument means no failure callback: a failed build then shows only in the
    // log or the message window.
    GenerateChosenTrack(std::move(callback), {});
}

void TrackManager::GenerateTrack(std::function<void()> onTrackGenerated,
                                 std::function<void()> onTrackFailed) {
    GenerateChosenTrack(std::move(onTrackGenerated), std::move(onTrackFailed));
}

void TrackManager::GenerateChosenTrack(std::function<void()> callback, std::function<void()> onFailed) {
    nimbrel::TrackGeneratorController* generator = TrackGeneratorController();
    // Without a generator the failure callback runs at once and no message window is shown.
    if (!generator) {
        Log::Error("TrackManager :: GenerateTrack :: no track generator");
        if (onFailed) onFailed();
        return;
    }
    // A track that cannot be built tells the pilot why the flight did not start.
    auto failed = [onFailed = std::move(onFailed)] {
        if (MessageWindowManager* windows = MessageWindowManager::Instance())
            windows->Show(MessageWindowParams::Warning(TRACK_MISSING_TERM).Build());
        if (onFailed) onFailed();
    };
    // The build may end after this manager is gone, so it is held through a Ref and looked up
    // again. The caller's callback runs either way, and after the free flight is stored, so it can
    // already read the new values.
    auto stood = [self = Ref<TrackManager>(this), callback = std::move(callback)] {
        if (TrackManager* manager = self.Get()) manager->RememberFreeFlight();
        if (callback) callback();
    };
    generator->GenerateTrack(_map.BuildSceneName, _trackName, std::move(stood), std::move(failed));
}

void TrackManager::RememberFreeFlight() {
    nimbrel::TrackGeneratorController* generator = TrackGeneratorController();
    // The generator knows the kind of the track it built, so this must run after the build. Any
    // other kind leaves the earlier pair as it was.
    if (!generator || !generator->IsFreestyle()) return;
    _lastFreeFlightMap = _map.BuildSceneName;
    _lastFreeFlightTrack = _trackName;
}

void TrackManager::DestroyTrack(bool destroyImmediate) {
    if (nimbrel::TrackGeneratorController* generator = TrackGeneratorController())
        generator->DestroyTrack(destroyImmediate);
}

void TrackManager::ResetDronePosition() {
    if (nimbrel::TrackGeneratorController* generator = TrackGeneratorController())
        generator->ResetDronePosition();
}

void TrackManager::EndTrainingProcess() {
    OnEndTrainingProcess.Invoke();
}

void TrackManager::OnMapChosenCallback(const nimbrel::Map& map) {
    _map = map;
}

void TrackManager::OnTrainingTrackSelectedCallback() {
    // Only the track name changes; the map stays the one stored last. The name is set before the
    // loading screen is requested, so anything that request starts finds it in place.
    _trackName = TRAINING_TRACK_NAME;
    MenuUIManager::RequestMenuUIState(MenuUIState::LOADING_SCENE_SCREEN);
}

void TrackManager::OnTrackSelectedCallback(const std::string& trackFilePath) {
    std::string scene, track;
    // The path yields both a scene and a track, but only the track is kept; the map comes from
    // OnMapChosenCallback.
    NimbrelPaths::GetSceneAndTrackFromFilePath(trackFilePath, scene, track);
    _trackName = track;
    MenuUIManager::RequestMenuUIState(MenuUIState::LOADING_SCENE_SCREEN);
}

bool TrackManager::CanRestartTrack() const {
    // Before the track stands (or after it failed) there is no start to go back to.
    const nimbrel::TrackGeneratorController* generator = TrackGeneratorController();
    return generator && generator->TrackData();
}

void TrackManager::OnGameSceneRestart() {
    if (!CanRestartTrack()) {
        Log::Warning("TrackManager :: OnGameSceneRestart :: no track is loaded, nothing to restart");
        return;
    }
    MenuUIManager::RequestMenuUIState(MenuUIState::RESTART_SCENE_SCREEN);
}

void TrackManager::OnTransitionInDone(MenuUIState newState) {
    if (newState != MenuUIState::RESTART_SCENE_SCREEN) return;
    // Both resets come before the in-game screen is requested, so the flight resumes with the
    // drone and the laps already at their start.
    ResetDronePosition();
    if (nimbrel::TrackLapController* lap = TrackLapController()) lap->ResetLapCounter();
    MenuUIManager::RequestMenuUIState(MenuUIState::IN_GAME_SCREEN);
}

}  // namespace nimbrel
