#pragma once
// A menu picture swung back and forth from where it stood when enabled. The start is taken once, on enable;
// at each physics step the picture is placed at the triangle wave of the game clock (0 to 1 and back), so
// every picture of the same speed moves in phase. The forms differ only in what they take as the start and
// what the wave moves: a position along one axis or both, or the angle.
#include "engine/scene/Component.h"

namespace nimbrel {

class Image;
class RectTransform;

class PictureMotion : public Component {
public:
    void SetImage(Image* image);

    void OnEnable() final;
    void FixedUpdate() final;

protected:
    // The sliding forms start this far back from where the picture stands, whatever their distance.
    static constexpr float START_OFFSET = 100;

    explicit PictureMotion(float speed) : _speed(speed) {}
    void SetSpeed(float speed) { _speed = speed; }
    static RectTransform* RectOf(Image& picture);

    virtual void TakeStart(Image& picture) = 0;
    // `phase` runs 0 to 1 and back.
    virtual void Place(Image& picture, float phase) = 0;

private:
    Ref<Image> _imageTavuDrone;
    float _speed;
};

}  // namespace nimbrel
