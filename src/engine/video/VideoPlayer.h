#pragma once
// Plays a clip into a raw image on the canvas, on engine time. When the clip reaches its end the player
// raises LoopPointReached; a looping player starts over, any other stops on the last frame.
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class RawImage;
class UITexture;
class VideoClip;

class VideoPlayer : public Component {
public:
    Event<VideoPlayer*> LoopPointReached;

    void SetClip(std::shared_ptr<const VideoClip> clip);
    void SetTargetImage(RawImage* image);
    void SetLooping(bool looping) { _isLooping = looping; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    void Play();
    void Stop();
    bool IsPlaying() const { return _isPlaying; }
    // Seconds into the clip.
    double PlaybackTime() const { return _time; }
    int Frame() const { return _shownFrame; }

    void Start() override;
    void Update() override;

private:
    void Show(int frame);

    std::shared_ptr<const VideoClip> _clip;
    Ref<RawImage> _target;
    std::shared_ptr<UITexture> _frameBuffer;
    bool _isLooping = false;
    bool _playOnAwake = true;
    bool _isPlaying = false;
    double _time = 0;
    int _shownFrame = -1;
};

}  // namespace nimbrel
