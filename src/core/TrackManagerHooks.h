#pragma once
// What the scene loader asks of the race and training subsystems around one flight: which map was chosen,
// build the chosen track once the map is loaded, and tear the flight down once the map is unloaded; and what
// the restart gate asks, whether a restart can be carried out. The track
// manager implements this and registers itself when it is set up (and unregisters when it goes); while
// nothing is registered no flight can be started, and the loader says so and returns to the main menu.
#include <functional>

namespace nimbrel {

struct Map;

class TrackManagerHooks {
public:
    virtual ~TrackManagerHooks() = default;

    // The map of the chosen track, or none.
    virtual const Map* ChosenMap() const = 0;
    // Starts building the chosen track; `onTrackGenerated` runs once the track stands, `onTrackFailed` when
    // it cannot be built (its file is missing or unreadable), so the loading screen is left instead of
    // waited on forever.
    virtual void GenerateTrack(std::function<void()> onTrackGenerated,
                               std::function<void()> onTrackFailed) = 0;
    // Ends any running training (harmless when none runs).
    virtual void EndTrainingProcess() = 0;
    // Has the track generator destroy the track (deferred, not immediate).
    virtual void DestroyTrack() = 0;
    // Whether a restart would be carried out: the track stands, so there is a start to go back to.
    virtual bool CanRestartTrack() const = 0;

    static TrackManagerHooks* Current() { return _current; }
    static void Register(TrackManagerHooks* hooks) { _current = hooks; }
    // Only the registered implementation can take itself out.
    static void Unregister(TrackManagerHooks* hooks) {
        if (_current == hooks) _current = nullptr;
    }

private:
    static inline TrackManagerHooks* _current = nullptr;
};

}  // namespace nimbrel
