#pragma once
// A clip for the video player: a fixed number of RGBA frames of one size, shown at a fixed rate. Where the
// frames come from is the clip's business (our clips draw them; no codec is involved).
#include <cstdint>

namespace nimbrel {

class VideoClip {
public:
    virtual ~VideoClip() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int FrameCount() const = 0;
    virtual float FrameRate() const = 0;
    // Writes frame `index` (0..FrameCount()-1) as Width() x Height() RGBA pixels, bottom row first (as the UI
    // samples its textures). Called once per shown frame, so it must not allocate.
    virtual void DecodeFrame(int index, uint8_t* rgba) const = 0;

    float Length() const { return FrameRate() > 0 ? static_cast<float>(FrameCount()) / FrameRate() : 0.0f; }
};

}  // namespace nimbrel
