/*
 * Stores each new string before announcing it, so a listener reading the current value already
 * finds the new one.
 */
#include "screens/TooltipManager.h"

namespace nimbrel {

void TooltipManager::UpdateTooltipText(const std::string& text) {
    _currentTooltipText = text;
    OnTooltipTextUpdate.Invoke(text);
}

void TooltipManager::UpdateTooltipHeader(const std::string& header) {
    _currentTooltipHeader = header;
    OnTooltipHeaderUpdate.Invoke(header);
}

}  // namespace nimbrel
