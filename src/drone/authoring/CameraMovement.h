#pragma once
// Authoring camera that orbits a pivot (the drone being looked at). Holding the right mouse button turns it
// with the mouse and moves it nearer or farther with the wheel; the pointer is locked meanwhile.
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class Transform;

class CameraMovement : public Component {
public:
    // Metres from the pivot.
    static constexpr float distanceMin = 0.25f;
    static constexpr float distanceMax = 1.0f;
    static constexpr float PITCH_MIN = -89.0f;
    static constexpr float PITCH_MAX = 10.0f;

    // Pitch and heading in degrees.
    Vector2 mouseInput;
    float mouseScrollWheel = 0;

    void SetPivotPoint(Transform* pivot);
    void SetDistance(float metres) { _distance = metres; }
    float Distance() const { return _distance; }

    void Start() override;
    void Update() override;

private:
    // On the orbit given by mouseInput and the distance, looking at the pivot.
    void Place();

    Ref<Transform> _pivotPoint;
    float _mouseSensitivity = 120;
    float _mouseScrollWheelSensitivity = 5;
    float _distance = 0.5f;
};

}  // namespace nimbrel
