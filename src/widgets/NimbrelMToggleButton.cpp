/*
 * Reports taps through OnClick and sets the label's term through a Localize component.
 */
#include "widgets/NimbrelMToggleButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Text.h"

namespace nimbrel {

void NimbrelMToggleButton::Click() {
    if (!IsActiveAndEnabled()) return;
    OnClick.Invoke(this);
}

void NimbrelMToggleButton::UpdateTerm(const std::string& term) {
    // The component is looked up once and kept; it is added to the label's object only if none is
    // there, so repeated calls do not stack up bindings.
    if (!_localize) {
        nimbrel::Text* text = _text.Get();
        if (!text) return;
        _localize = text->GetComponent<Localize>();
        if (!_localize) _localize = text->GetGameObject()->AddComponent<Localize>();
    }
    if (Localize* binding = _localize.Get()) binding->SetTerm(term);
}

}  // namespace nimbrel
