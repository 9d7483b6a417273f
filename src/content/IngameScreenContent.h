#pragma once
// The in-flight display laid out over the 2400-wide canvas like a pilot's on-screen display: the centre
// third of the view is left to the flight path. Small boxes run along the top edge between the touch buttons
// of the two corners (frame rate, flight mode, motors, the race's lap, time and best time, the clock), speed
// and height sit low on either side beside the touch sticks, and the warnings hang under the top row. With a
// controller the stick view takes the lower corners the touch sticks leave. The training group puts the
// lesson's instruction and correction lines along the top and its objective panel on the right.
namespace nimbrel {

class IngameScreen;
class RectTransform;

struct IngameScreenContent {
    // Builds the display with its IngameScreen on the flight screen's own object.
    static IngameScreen* Build(RectTransform* screen);
};

}  // namespace nimbrel
