#pragma once

namespace nimbrel {

// Which parts of a time a timer label shows.
struct TimerDisplayOptions {
    bool _milliseconds = false;
    bool _seconds = false;
    bool _minutes = false;
    bool _hours = false;
    bool _days = false;
};

}  // namespace nimbrel
