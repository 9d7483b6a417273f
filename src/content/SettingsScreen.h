#pragma once
// The settings screen over the 2400 x 1080 canvas: the tab strip, one page per tab (general, drone, video,
// rates) with its rows, the rate graphs, and the Apply, Revert and Revert-to-factory buttons, with the
// screen's components on the screen's own object. Every text is a localisation term. The rows are those of
// the layout the screen is built for (touch rows for the phone layout).
#include "content/SettingRows.h"

namespace nimbrel {

class RectTransform;

void BuildSettingsScreen(RectTransform* screen, SettingRows::Variant variant);
// The four cameras and lines that draw the rate graphs into the rates manager's render targets, far away
// from every map, as roots of the scene being built.
void BuildRateGraphRig();

}  // namespace nimbrel
