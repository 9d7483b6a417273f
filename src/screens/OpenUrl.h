#pragma once
// Opens a stored link in the system browser when the picture it sits on is clicked.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace nimbrel {

class OpenUrl : public Component, public IPointerClickHandler {
public:
    // Links come from downloaded lists: only https addresses without white space or control characters.
    static bool IsSafeLink(std::string_view url);

    const std::string& Url() const { return _url; }
    void SetUrl(std::string url) { _url = std::move(url); }
    // False (logged) when the link is refused or the desktop could not open it.
    bool OpenURL() const;
    void OnPointerClick(PointerEventData&) override { OpenURL(); }

private:
    std::string _url;
};

}  // namespace nimbrel
