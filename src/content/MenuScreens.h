#pragma once
// What each menu screen shows, laid out over the 2400 x 1080 canvas, with the screen's controller on the
// screen's own object. Every text is a localisation term.
namespace nimbrel {

class RectTransform;
struct PromoSource;

struct MenuScreens {
    static constexpr const char* MAP_RECTANGLE_TEMPLATE = "NimbrelMapRectangle";
    static constexpr const char* TRACK_BUTTON_TEMPLATE = "NimbrelButtonLong";

    // The map tile and the long button of the track list, instantiated by the screens.
    static void RegisterTemplates();

    // The banner shows the list of `promo`.
    static void BuildMainMenu(RectTransform* screen, const PromoSource& promo);
    static void BuildPauseMenu(RectTransform* screen);
    static void BuildLoadingScreen(RectTransform* screen);
    static void BuildMapScreen(RectTransform* screen);
    static void BuildTrackScreen(RectTransform* screen);
    static void BuildCalibrationScreen(RectTransform* screen);
};

}  // namespace nimbrel
