#pragma once
// The in-flight display laid out over the 2400 x 1080 canvas. The top edge's corners belong to the touch
// buttons, the lower corners to the touch sticks, so the display keeps to the middle: the flight data in a
// row along the top, the race texts in a row beneath it, speed and height at the bottom with the stick view
// above them, the warnings in the centre. The training group replaces the flight data at the top (its
// instruction and correction lines) and puts the lesson's objective panel on the right.
namespace nimbrel {

class IngameScreen;
class RectTransform;

struct IngameScreenContent {
    // Builds the display with its IngameScreen on the flight screen's own object.
    static IngameScreen* Build(RectTransform* screen);
};

}  // namespace nimbrel
