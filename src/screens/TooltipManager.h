#pragma once
// The tooltip hub: keeps the current tooltip header and text and passes each update to the labels listening.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class TooltipManager : public Component {
public:
    using TooltipManagerEvents = Event<const std::string&>;
    static inline TooltipManagerEvents OnTooltipHeaderUpdate;
    static inline TooltipManagerEvents OnTooltipTextUpdate;

    void UpdateTooltipText(const std::string& text);
    void UpdateTooltipHeader(const std::string& header);
    const std::string& CurrentTooltipHeader() const { return _currentTooltipHeader; }
    const std::string& CurrentTooltipText() const { return _currentTooltipText; }

private:
    std::string _currentTooltipHeader;
    std::string _currentTooltipText;
};

}  // namespace nimbrel
