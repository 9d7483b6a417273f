/*
 * Looks up the Text on its own object once in Awake and feeds it from the static header event
 * between OnEnable and OnDisable.
 */
#include "screens/TooltipHeaderListener.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/TooltipManager.h"

namespace nimbrel {

void TooltipHeaderListener::Awake() {
    _text = GetComponent<Text>();
}

void TooltipHeaderListener::OnEnable() {
    TooltipManager::OnTooltipHeaderUpdate.Add(this, &TooltipHeaderListener::OnTooltipHeaderUpdate);
}

void TooltipHeaderListener::OnDisable() {
    TooltipManager::OnTooltipHeaderUpdate.Remove(this, &TooltipHeaderListener::OnTooltipHeaderUpdate);
}

void TooltipHeaderListener::OnTooltipHeaderUpdate(const std::string& header) {
    // Without a Text component the update is ignored.
    if (Text* text = _text.Get()) text->SetText(header);
}

}  // namespace nimbrel
