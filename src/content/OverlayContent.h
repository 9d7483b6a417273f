#pragma once
// The small overlays of the screens: the flight overlay (clock, frame rate, sticks) and the lap-time overlay
// on the flight screen, the promotion banner and the version label on the main menu, and the notice template.
namespace nimbrel {

class AdsPromo;
struct PromoSource;
class PcDateAndTime;
class RectTransform;
class TrackManagerUI;

struct OverlayContent {
    static constexpr const char* NOTIFICATION_PANEL_TEMPLATE = "NotificationPanel";

    static void RegisterTemplates();
    // The flight display shows its own clock and frame rate, so there the overlay starts hidden (its key
    // shows it).
    static PcDateAndTime* BuildFlightOverlay(RectTransform* screen, bool shown = true);
    static TrackManagerUI* BuildLapTimerOverlay(RectTransform* screen);
    static AdsPromo* BuildBanner(RectTransform* screen, const PromoSource& source);
    static void BuildVersionLabel(RectTransform* screen);
};

}  // namespace nimbrel
