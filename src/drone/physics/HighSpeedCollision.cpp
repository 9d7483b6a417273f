/*
 * Casts a ray over the last step's path once the speed passes 50 km/h; a hit moves the body back
 * along that path and leaves it a tenth of its velocity.
 */
#include "drone/physics/HighSpeedCollision.h"

#include "drone/physics/DroneLayerNames.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void HighSpeedCollision::Awake() {
    rb = GetComponent<Rigidbody>();
    // FixedUpdate inverts this mask, so the ray ignores these three layers and can hit the rest.
    _layerMask = LayerMask::GetMask(DroneLayerNames::DRONE_BODY, DroneLayerNames::DRONE_LIFT_OBJECT,
                                    DroneLayerNames::RACE_GATES);
}

void HighSpeedCollision::FixedUpdate() {
    if (!rb) return;
    const Vector3 p = rb->Position();
    dir = p - _previousFrame_position;
    if (rb->Velocity().Magnitude() * Mathf::MS_TO_KMH > SPEED_LIMIT_KMH) {
        if (Physics::Raycast(_previousFrame_position, dir, hit, dir.Magnitude(), ~_layerMask)) {
            rb->SetPosition(p - dir.Normalized() * STEP_BACK);
            rb->SetVelocity(rb->Velocity() / 10.0f);
        }
    }
    _previousFrame_position = GetTransform()->Position();
}

}  // namespace nimbrel
