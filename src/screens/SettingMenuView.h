#pragma once
// The settings screen. While one of its see-through rows (post-processing, camera angle, field of view,
// fisheye) is hovered during a flight, the menu background lets the live picture through so the effect can be
// judged.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class SettingMenuView : public Component {
public:
    static inline Event<> OnSeeThroughElementHover;
    static inline Event<> OnSeeThroughElementUnhover;
};

}  // namespace nimbrel
