#pragma once
// Runs the training: when the loading screen of a training track has faded out it swaps the pilot's rates for
// the Beginner preset and creates the lessons of its sequence one after another; after the last one it sends
// the menus to the unloading screen. Every map unload ends training: a lesson still running lets go of what
// it holds, the pilot's rates come back, and the inputs and the drone's axes are freed.
//
// The rates are swapped in memory only: the pilot's RateSettings.json keeps the pilot's values throughout
// (the settings store writes them in place of the training rates), so a crash or a kill during training
// loses nothing. The rate curves the drone flies are rebuilt on the swap and on the restore. The flight mode
// the lessons force is handled alike: DroneSettings.json keeps the mode the pilot flew before training, and
// that mode is flown again once training ends.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/MenuUIState.h"
#include "core/Singleton.h"
#include "core/settings/RateSettings.h"
#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "training/TrainingState.h"

namespace nimbrel {

class TrainingBase;
struct TrackData;

class TrainingManager : public Singleton<TrainingManager> {
public:
    static inline Event<> OnTrainingProcessBegin;
    static inline Event<> OnTrainingProcessEnd;
    // After each rate swap; the applied rates are the ones to show.
    static inline Event<> OnRateSettingsChanged;

    // What training needs of the loaded track. A part left unbound goes to the track manager.
    struct TrackLinks {
        // The loaded track's data, or none.
        std::function<const TrackData*()> LoadedTrack;
        // A track load is running.
        std::function<bool()> IsTrackLoading;
        // Destroys the loaded track and generates `trackName` on the current map, with no callback.
        std::function<void(const std::string& trackName)> ReplaceTrack;
        // The race controller's finish event, or none.
        std::function<Event<>*()> RaceFinished;
    };
    void SetTrackLinks(TrackLinks links) { _trackLinks = std::move(links); }
    const TrackData* LoadedTrack() const;
    bool IsTrackLoading() const;
    void ReplaceTrack(const std::string& trackName) const;
    Event<>* RaceFinishedEvent() const;

    // Scene data: the throttle warning's message term and the lesson templates in the order they run.
    std::string termThrottlePosition;
    void SetTrainingSequence(std::vector<std::string> templates) { _trainingSequence = std::move(templates); }
    const std::vector<std::string>& TrainingSequence() const { return _trainingSequence; }

    TrainingBase* CurrentTraining() const { return _currentTraining.Get(); }
    // -1 while no training runs.
    int CurrentTrainingIndex() const { return _currentTrainingIndex; }
    // The Beginner preset is flown instead of the pilot's rates.
    bool AreTrainingRatesApplied() const { return _originalRateSettings.has_value(); }

    void BeginTrainingProcess(MenuUIState newState);
    // After every map-scene unload, before the track and the drone are destroyed.
    void EndTrainingProcess();

    void OnTrainingStartCallback();
    void OnTrainingFinishCallback();
    // Shows the lesson panel for the current lesson: at once, or once the running screen fade is over if the
    // lesson is then still in its intro. `afterThisChange`: asked while a screen change is being announced,
    // so it waits for the fades that change starts.
    void RequestLessonPanel(bool afterThisChange = false);
    // Shows the flight for the current lesson: at once, or once the running fade is over if the lesson then
    // still flies and the panel is still up.
    void RequestFlightScreen(bool afterThisChange = false);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    // A lesson's start and finish, heard from its creation until it goes.
    void HookLesson(TrainingBase& lesson, bool hook);
    void NextTraining();
    TrainingBase* CreateTrainingObject();
    void DestroyTrainingObject();
    void SetCustomTrainingRates();
    void RestoreOriginalRates();
    void ApplyRates(const RateSettings& rates);
    void KeepPilotsFlightMode();
    void RestorePilotsFlightMode();
    void RequestScreen(MenuUIState screen, TrainingState phase, bool afterThisChange);
    static bool IsScreenStillWanted(MenuUIState screen, MenuUIState current);
    Routine RequestScreenWhenIdle(Ref<TrainingBase> lesson, MenuUIState screen, TrainingState phase,
                                  bool afterThisChange);

    std::vector<std::string> _trainingSequence;
    Ref<TrainingBase> _currentTraining;
    int _currentTrainingIndex = -1;
    std::optional<RateSettings> _originalRateSettings;
    std::optional<int> _originalFlightMode;
    TrackLinks _trackLinks;
    RoutineHandle _screenRequest;
};

}  // namespace nimbrel
