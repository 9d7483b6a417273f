#pragma once
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Rigidbody;

// Steps a fast drone back when it would cross a surface between two physics steps.
class HighSpeedCollision : public Component {
public:
    static constexpr float SPEED_LIMIT_KMH = 50.0f;
    static constexpr float STEP_BACK = 0.25f;

    Vector3 _previousFrame_position;
    RaycastHit hit;
    int _layerMask = 0;
    Vector3 dir;

    void Awake() override;
    void FixedUpdate() override;

private:
    Rigidbody* rb = nullptr;
};

}  // namespace nimbrel
