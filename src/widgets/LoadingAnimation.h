#pragma once
// The spinning indicator shown while something loads: steps an image through its frames at a fixed rate on
// engine time.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace nimbrel {

class Image;
class Sprite;

class LoadingAnimation : public Component {
public:
    static constexpr float DEFAULT_FRAMES_PER_SECOND = 12.0f;

    void SetFrames(Image* image, std::vector<std::shared_ptr<Sprite>> frames);
    void SetFramesPerSecond(float fps) { _framesPerSecond = fps; }

    void Update() override;

private:
    Ref<Image> _image;
    std::vector<std::shared_ptr<Sprite>> _frames;
    float _framesPerSecond = DEFAULT_FRAMES_PER_SECOND;
    float _time = 0;
    size_t _shown = 0;
};

}  // namespace nimbrel
