/*
 * Connects the Screen and QualitySettings facades to the renderer. A resolution request is turned
 * into a render scale, and the reported width and height multiply that scale back into the
 * window's drawable size. Quality values are forwarded from the shared state, one setting at a
 * time or all together.
 */
#include "engine/platform/DisplayBackends.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderQuality.h"

namespace nimbrel {

std::vector<Resolution> WindowScreen::Resolutions() const {
    std::vector<Resolution> modes;
    for (auto [w, h] : _window.DisplayResolutions()) modes.push_back({w, h, 60});
    return modes;
}

void WindowScreen::SetResolution(int width, int height, bool fullScreen, int /*refreshRate*/) {
    // The same "strictly wider" pick the settings store makes, so a request of the full size scales by 1.
    Resolution display;
    // Among equally wide modes the first listed wins: 1920x1200 followed by 1920x1080 keeps
    // 1920x1200.
    for (const Resolution& mode : Resolutions())
        if (mode.Width > display.Width) display = mode;
    RenderQuality::SetRenderScale(Screen::RenderScale(width, height, display));
    // Only remembered so that FullScreen() can report it.
    _fullScreenRequested = fullScreen;
}

int WindowScreen::Width() const {
    // A drawable width of 1366 at scale 0.75 is 1024.5 and rounds to 1025. The lower bound of 1
    // keeps a tiny scale or a window without area from reporting zero.
    return std::max(1, static_cast<int>(std::lround(_window.DrawableWidth() * RenderQuality::RenderScale())));
}

int WindowScreen::Height() const {
    return std::max(1,
                    static_cast<int>(std::lround(_window.DrawableHeight() * RenderQuality::RenderScale())));
}

void RendererQuality::Apply(QualitySetting changed, const QualityState& state) {
    // ALL passes on every value below, while QUALITY_LEVEL matches no branch and changes nothing
    // in the renderer. A new setting needs its own branch here, including the test for ALL.
    const bool all = changed == QualitySetting::ALL;
    if (all || changed == QualitySetting::MASTER_TEXTURE_LIMIT)
        RenderQuality::SetTextureLimit(state.MasterTextureLimit);
    if (all || changed == QualitySetting::ANTI_ALIASING) RenderQuality::SetAntiAliasing(state.AntiAliasing);
    if (all || changed == QualitySetting::ANISOTROPIC_FILTERING)
        RenderQuality::SetAnisotropic(state.Anisotropic);
    if (all || changed == QualitySetting::VSYNC_COUNT) RenderQuality::SetVSyncCount(state.VSyncCount);
    if (all || changed == QualitySetting::SHADOWS) RenderQuality::SetShadows(state.Shadows);
    if (all || changed == QualitySetting::SHADOW_RESOLUTION)
        RenderQuality::SetShadowResolution(state.ShadowMapResolution);
    if (all || changed == QualitySetting::MAXIMUM_LOD_LEVEL)
        RenderQuality::SetMaximumLodLevel(state.MaximumLodLevel);
    if (all || changed == QualitySetting::LOD_BIAS) RenderQuality::SetLodBias(state.LodBias);
}

void InstallDisplayBackends(Window& window) {
    Screen::SetBackend(std::make_unique<WindowScreen>(window));
    // Installing applies the whole stored state at once, so values set before the window opened
    // reach the renderer.
    QualitySettings::SetBackend(std::make_unique<RendererQuality>());
}

void RemoveDisplayBackends() {
    // The scale was worked out against this window's display; the next window draws at its own size until a
    // resolution is asked of it.
    RenderQuality::SetRenderScale(1.0f);
    // WindowScreen holds a reference to the window, so this has to run while the window still
    // exists.
    Screen::SetBackend(nullptr);
    QualitySettings::SetBackend(nullptr);
}

}  // namespace nimbrel
