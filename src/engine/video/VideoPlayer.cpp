/*
 * Turns elapsed engine time into a frame index and decodes that frame into one UI texture shared
 * with the target image. Clip and target can be set in either order, since both setters hand over
 * the current texture. Play and Update choose the frame, and Show decodes it only when the index
 * changes.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITexture.h"
#include "engine/video/VideoClip.h"

namespace nimbrel {

void VideoPlayer::SetClip(std::shared_ptr<const VideoClip> clip) {
    _clip = std::move(clip);
    _frameBuffer.reset();
    // No real frame is -1, so the new clip's first Show is sure to decode.
    _shownFrame = -1;
    _time = 0;
    if (_clip && _clip->Width() > 0 && _clip->Height() > 0)
        _frameBuffer = std::make_shared<UITexture>(
            "Video Frame", _clip->Width(), _clip->Height(),
            std::vector<uint8_t>(static_cast<size_t>(_clip->Width()) * _clip->Height() * 4));
    if (RawImage* target = _target.Get()) target->SetUITexture(_frameBuffer);
}

void VideoPlayer::SetTargetImage(RawImage* image) {
    _target = image;
    if (image) image->SetUITexture(_frameBuffer);
}

void VideoPlayer::Play() {
    if (!_clip || _clip->FrameCount() <= 0) return;
    if (!_isPlaying && _shownFrame >= _clip->FrameCount() - 1) _time = 0;
    _isPlaying = true;
    Show(static_cast<int>(_time * _clip->FrameRate()));
}

void VideoPlayer::Stop() {
    _isPlaying = false;
    _time = 0;
}

void VideoPlayer::Start() {
    if (_playOnAwake) Play();
}

void VideoPlayer::Update() {
    if (!_isPlaying) return;
    _time += Time::DeltaTime();
    const double length = _clip->Length();
    if (_time >= length) {
        if (_isLooping) {
            // Keeps the overshoot: 10.2 s into a 10 s clip continues at 0.2 s, frame 6 at 30
            // frames per second.
            _time = std::fmod(_time, length);
        } else {
            _time = length;
            // Cleared before the event, so a handler that calls Play restarts the clip from 0.
            _isPlaying = false;
            Show(_clip->FrameCount() - 1);
            LoopPointReached.Invoke(this);
            return;
        }
        LoopPointReached.Invoke(this);
    }
    Show(std::min(static_cast<int>(_time * _clip->FrameRate()), _clip->FrameCount() - 1));
}

void VideoPlayer::Show(int frame) {
    if (frame == _shownFrame || !_frameBuffer) return;
    _shownFrame = frame;
    _clip->DecodeFrame(frame, _frameBuffer->MutablePixels());
    _frameBuffer->MarkModified();
}

}  // namespace nimbrel
