#pragma once
// A keyboard-navigation node on a focusable widget: the widget it stands for (Base, on the same object) and
// its four neighbours, a hand-wired graph the focus controller walks. The node reports whenever its widget is
// hovered by any means, so the keyboard focus follows the pointer. Links need not be symmetric.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelUIBase;

class NimbrelNavigationElement : public Component {
public:
    // Raised when the node's widget raises OnHoverBegin.
    static inline Event<NimbrelNavigationElement*> OnNavigationElementHovered;

    // When left unset, the widget on the node's own object.
    Ref<NimbrelUIBase> Base;
    Ref<NimbrelNavigationElement> Up;
    Ref<NimbrelNavigationElement> Left;
    Ref<NimbrelNavigationElement> Right;
    Ref<NimbrelNavigationElement> Down;

    // The node standing for a widget (on the widget's own object); none for no widget.
    static NimbrelNavigationElement* Of(const Component* widget);
    template <class Widget>
    static NimbrelNavigationElement* Of(const Ref<Widget>& widget) {
        return Of(widget.Get());
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBaseHoverBegin(NimbrelUIBase* widget);

    // The widget whose event holds our handler, so a Base changed meanwhile is unhooked correctly.
    Ref<NimbrelUIBase> _subscribedBase;
};

}  // namespace nimbrel
