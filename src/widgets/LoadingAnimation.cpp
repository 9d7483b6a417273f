/*
 * Advances a looping clock, maps it to a frame and sets the sprite when the frame changes.
 */
#include "widgets/LoadingAnimation.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"

namespace nimbrel {

void LoadingAnimation::SetFrames(Image* image, std::vector<std::shared_ptr<Sprite>> frames) {
    _image = image;
    _frames = std::move(frames);
    _time = 0;
    _shown = 0;
    if (image && !_frames.empty()) image->SetSprite(_frames[0]);
}

void LoadingAnimation::Update() {
    Image* image = _image.Get();
    if (!image || _frames.empty() || _framesPerSecond <= 0) return;
    // Wraps after one full cycle: 24 frames at 12 per second last 2 s, so 2.1 s becomes 0.1 s,
    // frame 1.
    _time = std::fmod(_time + Time::DeltaTime(), static_cast<float>(_frames.size()) / _framesPerSecond);
    // Rounding in the product could otherwise give size(), one past the last frame.
    size_t frame = std::min(static_cast<size_t>(_time * _framesPerSecond), _frames.size() - 1);
    if (frame == _shown) return;
    _shown = frame;
    image->SetSprite(_frames[frame]);
}

}  // namespace nimbrel
