/*
 * Checks the form of a stored link before handing it to the platform to open.
 */
#include "screens/OpenUrl.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace nimbrel {

bool OpenUrl::IsSafeLink(std::string_view url) {
    constexpr std::string_view SCHEME = "https://";
    if (!url.starts_with(SCHEME) || url.size() == SCHEME.size()) return false;
    // Unsigned matters: as signed char, UTF-8 bytes from 0x80 up would be negative and fail the
    // 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool OpenUrl::OpenURL() const {
    if (_url.empty()) return false;
    if (!IsSafeLink(_url)) {
        Log::Warning("OpenUrl :: OpenURL :: refused link " + _url);
        return false;
    }
    return Application::OpenUrl(_url);
}

}  // namespace nimbrel
