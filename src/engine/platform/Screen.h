#pragma once
// The display as the system sees it: the resolutions it lists and the resolution the system asks for.
//
// Everything goes through the static facade `Screen`, which forwards to one replaceable backend. Until the
// renderer installs its own (`Screen::SetBackend`), a `HeadlessScreen` lists a configurable set of modes and
// records each request, which is all that headless runs and tests need.
//
// Backends on a desktop should not change the monitor mode: they turn a request into a render scale
// (`Screen::RenderScale`) and draw the window's own, landscape, size at that scale. Phones get the requested
// size as it stands.
#include <memory>
#include <vector>

namespace nimbrel {

struct Resolution {
    int Width = 0;
    int Height = 0;
    int RefreshRate = 60;

    bool operator==(const Resolution&) const = default;
};

class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;
    // Supported display modes in the platform's order.
    virtual std::vector<Resolution> Resolutions() const = 0;
    virtual void SetResolution(int width, int height, bool fullScreen, int refreshRate) = 0;
    // The current size of what is drawn, in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool FullScreen() const = 0;
};

// Lists the modes it was given (one 1920 x 1080 mode by default) and takes every request as the new size.
class HeadlessScreen : public ScreenBackend {
public:
    HeadlessScreen();
    explicit HeadlessScreen(std::vector<Resolution> modes);

    std::vector<Resolution> Resolutions() const override { return _modes; }
    void SetResolution(int width, int height, bool fullScreen, int refreshRate) override;
    int Width() const override { return _current.Width; }
    int Height() const override { return _current.Height; }
    bool FullScreen() const override { return _fullScreen; }

    void SetResolutions(std::vector<Resolution> modes) { _modes = std::move(modes); }
    int RequestCount() const { return _requestCount; }
    // The last request with its refresh rate.
    const Resolution& LastRequest() const { return _current; }

private:
    std::vector<Resolution> _modes;
    Resolution _current;
    bool _fullScreen = true;
    int _requestCount = 0;
};

class Screen {
public:
    static std::vector<Resolution> Resolutions();
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 60);
    static int Width();
    static int Height();
    static bool FullScreen();

    // The request's longer side over the display's longer side: a portrait request made from a landscape
    // display keeps its scale without turning the picture. 1 when the display is unknown or the request
    // empty.
    static float RenderScale(int width, int height, const Resolution& display);

    // Replaces the backend; none installs a fresh HeadlessScreen.
    static void SetBackend(std::unique_ptr<ScreenBackend> backend);
    static ScreenBackend& Backend();
};

}  // namespace nimbrel
