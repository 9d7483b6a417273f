/*
 * Looks up the Text on its own object once in Awake and feeds it from the static text event, which
 * is separate from the header's.
 */
#include "screens/TooltipTextListener.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/TooltipManager.h"

namespace nimbrel {

void TooltipTextListener::Awake() {
    _text = GetComponent<Text>();
}

void TooltipTextListener::OnEnable() {
    TooltipManager::OnTooltipTextUpdate.Add(this, &TooltipTextListener::OnTooltipUpdate);
}

void TooltipTextListener::OnDisable() {
    TooltipManager::OnTooltipTextUpdate.Remove(this, &TooltipTextListener::OnTooltipUpdate);
}

void TooltipTextListener::OnTooltipUpdate(const std::string& tooltip) {
    // Without a Text component the update is ignored.
    if (Text* text = _text.Get()) text->SetText(tooltip);
}

}  // namespace nimbrel
