#pragma once
// The real display and quality backends behind the Screen and QualitySettings facades, installed while a
// window is open. On the desktop a resolution request becomes the renderer's internal scale (the window keeps
// its size, its landscape orientation and its window mode); quality values go to the renderer as they are
// set.
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"

namespace nimbrel {

class Window;

class WindowScreen : public ScreenBackend {
public:
    explicit WindowScreen(Window& window) : _window(window) {}
    // The display's modes; the window's own size when the display lists none.
    std::vector<Resolution> Resolutions() const override;
    void SetResolution(int width, int height, bool fullScreen, int refreshRate) override;
    // Size of the picture the renderer draws (window size times render scale).
    int Width() const override;
    int Height() const override;
    bool FullScreen() const override { return _fullScreenRequested; }

private:
    Window& _window;
    bool _fullScreenRequested = false;
};

class RendererQuality : public QualityBackend {
public:
    void Apply(QualitySetting changed, const QualityState& state) override;
};

// Installs both for the window, and puts the headless ones back (and the window's render scale to 1).
void InstallDisplayBackends(Window& window);
void RemoveDisplayBackends();

}  // namespace nimbrel
