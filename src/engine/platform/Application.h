#pragma once
// Services of the running application: quitting, its version, and opening web pages.
#include <functional>
#include <string>
#include <string_view>

namespace nimbrel {

class Application {
public:
    // Asks the host loop to stop after the current frame.
    static void Quit();
    static std::string Version();
    static bool IsFocused();
    // Only http and https addresses are opened; anything else is logged and refused.
    static bool OpenUrl(std::string_view url);
    // Tests see the addresses that pass the check instead of the desktop; an empty opener restores it.
    using UrlOpener = std::function<bool(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);
};

}  // namespace nimbrel
