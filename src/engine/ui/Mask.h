#pragma once
// Clips the graphics below it (not its own) to its rectangle, for drawing and for pointer rays. Axis-aligned
// quads are cut exactly; rotated ones are only dropped when wholly outside. The object's own graphic is drawn
// unless ShowMaskGraphic is off (it still catches rays then).
#include "engine/scene/Component.h"

namespace nimbrel {

class Mask : public Component {
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }

private:
    bool _showMaskGraphic = true;
};

}  // namespace nimbrel
