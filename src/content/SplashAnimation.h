#pragma once
// The splash "video": a second and a half of fast first-person flight low over a lit floor through a row of
// orange gates, drawn frame by frame (no codec). It ends dimmed, so its last frame stays behind the splash
// texts. Start-up's own work is done well within it, so the clip is what a start waits for: it stays short.
#include "engine/video/VideoClip.h"

namespace nimbrel {

class SplashAnimation : public VideoClip {
public:
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 216;
    static constexpr int FRAME_COUNT = 36;
    static constexpr float FRAME_RATE = 24.0f;

    int Width() const override { return WIDTH; }
    int Height() const override { return HEIGHT; }
    int FrameCount() const override { return FRAME_COUNT; }
    float FrameRate() const override { return FRAME_RATE; }
    void DecodeFrame(int index, uint8_t* rgba) const override;
};

}  // namespace nimbrel
