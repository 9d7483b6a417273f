#pragma once
// The map tile of the touch layout: the same look and timing as the desktop tile.
#include "widgets/NimbrelMapRectangle.h"

namespace nimbrel {

class NimbrelMMapRectangle : public NimbrelMapRectangle {};

}  // namespace nimbrel
