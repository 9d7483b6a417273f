/*
 * Keeps one owned backend behind the static screen calls, starting with a headless one on first
 * use. Queries go straight through to it, while size requests are checked first, so no width or
 * height below 1 reaches a backend by this route.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {

// A function-local static, so the backend exists at the first call even if that comes from another
// file's static initialiser.
std::unique_ptr<ScreenBackend>& Installed() {
    static std::unique_ptr<ScreenBackend> backend = std::make_unique<HeadlessScreen>();
    return backend;
}

}  // namespace

HeadlessScreen::HeadlessScreen() : HeadlessScreen({Resolution{1920, 1080, 60}}) {}

// With an empty list the current size stays 0 x 0 until the first request.
HeadlessScreen::HeadlessScreen(std::vector<Resolution> modes) : _modes(std::move(modes)) {
    if (!_modes.empty()) _current = _modes.front();
}

void HeadlessScreen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    _current = Resolution{width, height, refreshRate};
    _fullScreen = fullScreen;
    ++_requestCount;
}

std::vector<Resolution> Screen::Resolutions() {
    return Backend().Resolutions();
}

void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    if (width < 1 || height < 1) {
        Log::Warning(
            Str("Screen :: SetResolution :: ", width, " x ", height, " is not a usable size; ignored"));
        return;
    }
    Backend().SetResolution(width, height, fullScreen, refreshRate);
}

float Screen::RenderScale(int width, int height, const Resolution& display) {
    const int requested = std::max(width, height);
    const int native = std::max(display.Width, display.Height);
    if (requested <= 0 || native <= 0) return 1.0f;
    // A 720 x 1280 request on a 1920 x 1080 display gives 1280 / 1920, about 0.67. Larger requests
    // give more than 1, as nothing is clamped.
    return static_cast<float>(requested) / static_cast<float>(native);
}

int Screen::Width() {
    return Backend().Width();
}
int Screen::Height() {
    return Backend().Height();
}
bool Screen::FullScreen() {
    return Backend().FullScreen();
}

void Screen::SetBackend(std::unique_ptr<ScreenBackend> backend) {
    // A null is swapped for a headless backend, so Backend() can dereference without a check. The
    // old backend is destroyed here, which ends any reference taken from Backend().
    Installed() = backend ? std::move(backend) : std::make_unique<HeadlessScreen>();
}

ScreenBackend& Screen::Backend() {
    return *Installed();
}

}  // namespace nimbrel
