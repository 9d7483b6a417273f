#pragma once
// Where the flight model shows its speed and height once per frame. The in-flight display sits above the
// drone, so it registers itself here when it is created and takes itself out when it goes; with nothing
// registered the figures are simply not shown.
#include <string_view>

namespace nimbrel {

class FlightDataDisplay {
public:
    virtual ~FlightDataDisplay() = default;

    // Speed in km/h and height in metres, already formatted.
    virtual void UpdateDroneVelocity(std::string_view text) = 0;
    virtual void UpdateDroneAltitude(std::string_view text) = 0;

    static FlightDataDisplay* Current() { return _current; }
    static void Register(FlightDataDisplay* display) { _current = display; }
    // Only the registered display can take itself out.
    static void Unregister(FlightDataDisplay* display) {
        if (_current == display) _current = nullptr;
    }

private:
    static inline FlightDataDisplay* _current = nullptr;
};

}  // namespace nimbrel
