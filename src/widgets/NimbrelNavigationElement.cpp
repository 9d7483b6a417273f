/*
 * Hooks its widget's OnHoverBegin while enabled and passes each hover on through the static
 * OnNavigationElementHovered, so one subscription there hears every node.
 */
#include "widgets/NimbrelNavigationElement.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "widgets/NimbrelUIBase.h"

namespace nimbrel {

NimbrelNavigationElement* NimbrelNavigationElement::Of(const Component* widget) {
    return widget ? widget->GetComponent<NimbrelNavigationElement>() : nullptr;
}

void NimbrelNavigationElement::Awake() {
    // A Base that was wired beforehand is kept.
    if (!Base) Base = GetComponent<NimbrelUIBase>();
}

void NimbrelNavigationElement::OnEnable() {
    NimbrelUIBase* widget = Base.Get();
    if (!widget) {
        Log::Error(Str("NimbrelNavigationElement :: OnEnable :: '", GetGameObject()->Name(),
                       "' has no widget to stand for; its hover is not reported"));
        // _subscribedBase stays empty on this path, so the later OnDisable has nothing to unhook.
        return;
    }
    widget->OnHoverBegin.Add(this, &NimbrelNavigationElement::OnBaseHoverBegin);
    _subscribedBase = widget;
}

void NimbrelNavigationElement::OnDisable() {
    if (NimbrelUIBase* widget = _subscribedBase.Get())
        widget->OnHoverBegin.Remove(this, &NimbrelNavigationElement::OnBaseHoverBegin);
    _subscribedBase.Reset();
}

void NimbrelNavigationElement::OnBaseHoverBegin(NimbrelUIBase*) {
    OnNavigationElementHovered.Invoke(this);
}

}  // namespace nimbrel
