#include "drone/authoring/CameraMovement.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

// Keeps a camera on a sphere around a pivot. Update changes the angles and distance only while the
// right button is held, and Place turns them into a position.
void CameraMovement::SetPivotPoint(Transform* pivot) {
    _pivotPoint = pivot;
}

void CameraMovement::Start() {
    Place();
}

void CameraMovement::Update() {
    if (!Input::GetMouseButton(MouseButton::RIGHT)) {
        Input::SetPointerLocked(false);
        return;
    }
    Input::SetPointerLocked(true);
    const float dt = Time::DeltaTime();
    mouseInput.x -= Input::GetAxis(InputSystem::MOUSE_Y_AXIS) * _mouseSensitivity * dt;
    mouseInput.y -= Input::GetAxis(InputSystem::MOUSE_X_AXIS) * _mouseSensitivity * dt;
    mouseScrollWheel = Input::GetAxis(InputSystem::MOUSE_WHEEL_AXIS) * dt;
    _distance = Mathf::Clamp(_distance - mouseScrollWheel * dt * _mouseScrollWheelSensitivity, distanceMin,
                             distanceMax);
    // Stopping at -89 degrees keeps the view direction from becoming parallel to the up vector
    // that LookAt uses.
    mouseInput.x = Mathf::Clamp(mouseInput.x, PITCH_MIN, PITCH_MAX);
    Place();
}

void CameraMovement::Place() {
    Transform* pivot = _pivotPoint.Get();
    // Without a pivot the camera stays where it is.
    if (!pivot) return;
    const Vector3 centre = pivot->Position();
    const Quaternion orbit = Quaternion::Euler(mouseInput.x, mouseInput.y, 0.0f);
    // With both angles zero and a distance of 0.5, the camera sits 0.5 along +z from the pivot.
    GetTransform()->SetPosition(centre + orbit * Vector3(0.0f, 0.0f, _distance));
    GetTransform()->LookAt(centre, Vector3::Up());
}

}  // namespace nimbrel
