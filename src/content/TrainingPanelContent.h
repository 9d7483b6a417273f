#pragma once
// The lesson panel over the 2400 x 1080 canvas: the lesson's title across the top, its two texts side by side
// with a picture under each, and Proceed at the bottom.
namespace nimbrel {

class RectTransform;
class TrainingMenuView;

struct TrainingPanelContent {
    // Builds the panel with its TrainingMenuView on the screen's own object.
    static TrainingMenuView* Build(RectTransform* screen);
};

}  // namespace nimbrel
