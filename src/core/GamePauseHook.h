#pragma once
// Whether the flight is paused right now, as the application manager's paused flag says. The application
// manager installs its query when it is set up; until one is installed nothing is paused.
#include <functional>
#include <utility>

namespace nimbrel {

class GamePauseHook {
public:
    using Query = std::function<bool()>;

    static bool IsPaused() { return _query && _query(); }
    // An empty query takes it out again.
    static void Install(Query query) { _query = std::move(query); }

private:
    static inline Query _query;
};

}  // namespace nimbrel
