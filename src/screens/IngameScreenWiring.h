#pragma once
// The events that drive the in-flight display, each beside the display handler it calls, as tables hooked
// and unhooked by one loop: a new event is one line, and unhooking can never drift from hooking.
namespace nimbrel {

class IngameScreen;
class TrackHighscoreController;
class TrackLapController;

class IngameScreenWiring {
public:
    // The flight data, the settings store, the track's coming and going and the map bounds.
    static void Flight(IngameScreen& screen, bool subscribe);
    // The lessons' events, in the lessons' order: arming, throttle, yaw, yaw with throttle, pitch, pitch with
    // throttle, roll, roll with throttle, flight modes.
    static void Training(IngameScreen& screen, bool subscribe);
    // The events of the track manager's own race controllers, which belong to each controller.
    static void Lap(TrackLapController& lap, IngameScreen& screen, bool subscribe);
    static void Highscore(TrackHighscoreController& highscore, IngameScreen& screen, bool subscribe);
};

}  // namespace nimbrel
