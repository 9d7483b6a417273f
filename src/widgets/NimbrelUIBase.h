#pragma once
// Base of every clickable menu element: it can be hovered (given the focus), un-hovered and clicked, and
// tells listeners of each through events that pass the widget itself. Pointer input and keyboard focus drive
// the same three operations: pointer enter and focus arrival call HoverBegin, pointer exit and focus
// departure HoverEnd, a pointer click (only while interactable) and Return call Click.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelUIBase : public Component {
public:
    using WidgetEvent = Event<NimbrelUIBase*>;

    // While false, pointer clicks do not reach Click; hover and a direct Click (Return) still act.
    bool interactable = true;

    // Public so any party may add or remove handlers; the owner of a widget may also clear them all.
    WidgetEvent OnHoverBegin;
    WidgetEvent OnHoverEnd;
    // Raised by Click at once.
    WidgetEvent OnClick;
    // Raised when a click's animation has finished, or was cut short.
    WidgetEvent OnClickAnimated;

    virtual void HoverBegin() = 0;
    virtual void HoverEnd() = 0;
    // A hidden widget (inactive object or disabled component) ignores Click entirely: no sound, no event.
    // Its click animation could not run, so OnClickAnimated would never follow, and Return on a focused
    // button that was hidden must not count as pressing it.
    virtual void Click() = 0;
};

}  // namespace nimbrel
