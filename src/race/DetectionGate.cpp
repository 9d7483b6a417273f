/*
 * Two flows share this gate: Update aims, sizes and colours the icon each frame, while a routine
 * started in OnEnable calls CheckPass after each physics step. CheckPass sweeps the drone's path
 * since the last step through the box and judges the side by the values queued before this step.
 * It then stores position, time, inside flag and side value for the next step. A counted pass sets
 * _passed, which blocks further passes until ActivateGate clears it.
 */
#include "race/DetectionGate.h"

#include <algorithm>
#include <cmath>

#include "drone/SpawnDroneManager.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace nimbrel {
namespace {

GameObject* Drone() {
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    return spawner ? spawner->DroneInstance() : nullptr;
}

}  // namespace

void DetectionGate::Awake() {
    _queuedCount = 0;
}

void DetectionGate::SetRotatingIcon(Transform* icon, MeshRenderer* renderer) {
    _transformRotatingIcon = icon;
    _meshRendererIcon = renderer;
    // Dropping the cached material makes MaterialIcon fetch it from the new renderer; otherwise
    // the colour would still go to the old icon's material.
    _materialIcon = nullptr;
}

Material* DetectionGate::MaterialIcon() {
    // The template gives each gate's icon a material of its own, shared by the icon's parts.
    if (!_materialIcon && _meshRendererIcon) _materialIcon = _meshRendererIcon->SharedMaterial();
    return _materialIcon;
}

BoxCollider* DetectionGate::GetBoxCollider() {
    if (!_boxCollider) _boxCollider = GetComponent<BoxCollider>();
    return _boxCollider;
}

void DetectionGate::ActivateGate() {
    GetGameObject()->SetActive(true);
    if (_transformRotatingIcon) _transformRotatingIcon->GetGameObject()->SetActive(true);
    _passed = false;
}

void DetectionGate::DeactivateGate() {
    GetGameObject()->SetActive(false);
    if (_transformRotatingIcon) _transformRotatingIcon->GetGameObject()->SetActive(false);
}

// The z given is ignored: {3, 2, 9} becomes {3, 2, 0.4}, so the box keeps its depth.
void DetectionGate::SetBoxColliderSize(Vector3 newSize) {
    if (BoxCollider* box = GetBoxCollider()) box->SetSize({newSize.x, newSize.y, DEFAULT_TRIGGER_SCALE_Z});
}

Vector3 DetectionGate::GetBoxColliderSize() {
    BoxCollider* box = GetBoxCollider();
    const Vector3 size = box ? box->Size() : Vector3::Zero();
    return {size.x, size.y, DEFAULT_TRIGGER_SCALE_Z};
}

// A value of exactly 0 counts as the right side. An empty queue also passes, but CheckPass queues
// a value whenever it sets _hasPrevious, so an entry is judged on at least one.
bool DetectionGate::CheckCorrectSide() const {
    for (int i = 0; i < _queuedCount; ++i)
        if (_queuedDotProducts[static_cast<size_t>(i)] < 0) return false;
    return true;
}

void DetectionGate::PushSideValue(float value) {
    if (_queuedCount == QUEUE_DOT_PRODUCT_FRAMES) {
        // Shifting drops the oldest value: with 1 2 3 4 5 queued, pushing 6 leaves 2 3 4 5 6.
        std::move(_queuedDotProducts.begin() + 1, _queuedDotProducts.end(), _queuedDotProducts.begin());
        --_queuedCount;
    }
    _queuedDotProducts[static_cast<size_t>(_queuedCount++)] = value;
}

void DetectionGate::OnEnable() {
    // A gate that comes back active starts its sweep afresh: the drone may be anywhere by now. Its side
    // values are kept until new ones come, as they were.
    _hasPrevious = false;
    _sweepRoutine = StartRoutine(SweepAfterEveryStep());
}

void DetectionGate::Update() {
    GameObject* drone = Drone();
    if (!drone) return;
    Transform* gate = GetTransform();
    const Vector3 scale = gate->LossyScale();
    // The inverse scale cancels the gate's own for an icon parented under it: a gate scale of 2
    // gives 0.5. A zero axis falls back to 1 to avoid dividing by zero.
    _globalScaleOne = {scale.x != 0 ? 1.0f / scale.x : 1.0f, scale.y != 0 ? 1.0f / scale.y : 1.0f,
                       scale.z != 0 ? 1.0f / scale.z : 1.0f};
    const Vector3 toGate = gate->Position() - drone->GetTransform()->Position();
    // Positive on the approach side: with the gate at the origin facing +z and the drone at z =
    // -3, toGate is (0, 0, 3) and d is 3.
    const float d = Vector3::Dot(toGate, gate->Forward());
    if (_transformRotatingIcon) {
        if (toGate.SqrMagnitude() > 1e-8f)
            _transformRotatingIcon->SetRotation(Quaternion::LookRotation(toGate));
        // With the default settings, 0.1 m gives 0.3, raised to 0.5; 1 m gives 3; 2 m gives 6, cut
        // to 4.
        const float size = Mathf::Clamp(toGate.Magnitude() * _scaleMultiplier, minMaxSize.x, minMaxSize.y);
        _transformRotatingIcon->SetLocalScale(_globalScaleOne * size);
    }
    if (Material* material = MaterialIcon())
        material->SetColor(SHADER_VARIABLE_NAME, d > 0 ? _goodSideColor : BadSideColor);
}

float DetectionGate::SideValue(Vector3 dronePosition) {
    Transform* gate = GetTransform();
    return Vector3::Dot(gate->Position() - dronePosition, gate->Forward());
}

Routine DetectionGate::SweepAfterEveryStep() {
    for (;;) {
        co_await WaitForFixedUpdate();
        CheckPass();
    }
}

bool DetectionGate::DroneInside(Vector3 position) {
    BoxCollider* box = GetBoxCollider();
    if (!box) return false;
    const Vector3 local = GetTransform()->InverseTransformPoint(position) - box->Center();
    const Vector3 half = Vector3::Scale(GetBoxColliderSize(), {0.5f, 0.5f, 0.5f});
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

bool DetectionGate::SegmentHitsBox(Vector3 from, Vector3 to, float& enter) {
    BoxCollider* box = GetBoxCollider();
    if (!box) return false;
    // Slab test in the box's own frame.
    const Vector3 a = GetTransform()->InverseTransformPoint(from) - box->Center();
    const Vector3 b = GetTransform()->InverseTransformPoint(to) - box->Center();
    const Vector3 half = Vector3::Scale(GetBoxColliderSize(), {0.5f, 0.5f, 0.5f});
    // Starting from 0 and 1 limits the result to the segment itself; a path that begins inside the
    // box gets enter = 0.
    enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = a[axis], delta = b[axis] - a[axis], h = half[axis];
        // A path parallel to this pair of faces never crosses them, so it is either between them
        // throughout or misses the box. This also keeps the division below away from zero.
        if (std::fabs(delta) < 1e-9f) {
            if (std::fabs(start) > h) return false;
            continue;
        }
        // For z going from -1 to 0.6 with h = 0.2, delta is 1.6, t0 is 0.5 and t1 is 0.75. Moving
        // the other way yields them reversed, hence the swap.
        float t0 = (-h - start) / delta, t1 = (h - start) / delta;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// Unlike OnEnable, this drops the side values too, so values from before a placement can't decide
// a later pass.
void DetectionGate::ForgetSweep() {
    _hasPrevious = false;
    _queuedCount = 0;
}

bool DetectionGate::DroneIsBeingPlaced() {
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    return spawner && spawner->IsRepositioning();
}

void DetectionGate::CheckPass() {
    GameObject* drone = Drone();
    if (!drone || DroneIsBeingPlaced()) {
        ForgetSweep();
        return;
    }
    const double now = Engine::Current().GetClock().fixedTime;
    const Vector3 position = drone->GetTransform()->Position();
    float enter = 0.0f;
    const bool entered = _hasPrevious && !_wasInside && SegmentHitsBox(_previousPosition, position, enter);
    // The side test sees the steps before this one: the step that crosses the gate ends on its far side.
    const bool counts = entered && !_passed && drone->CompareTag(PLAYER_TAG) && CheckCorrectSide();
    // Must be worked out before _previousTime is overwritten: a step from 10.00 to 10.02 with
    // enter = 0.5 gives 10.01.
    const double passTime = _previousTime + static_cast<double>(enter) * (now - _previousTime);
    _hasPrevious = true;
    _wasInside = DroneInside(position);
    _previousPosition = position;
    _previousTime = now;
    PushSideValue(SideValue(position));
    if (!counts) return;
    // The flag and time are set before the event, so a listener can read PassTime or call
    // ActivateGate without its change being overwritten here.
    _passed = true;
    _passTime = passTime;
    OnGatePassed.Invoke(this);
}

}  // namespace nimbrel
