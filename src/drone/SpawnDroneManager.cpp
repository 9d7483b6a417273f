#include "drone/SpawnDroneManager.h"

#include "core/GamePauseHook.h"
#include "core/SceneLoadManager.h"
#include "drone/electronics/FlightController.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"

namespace nimbrel {

void SpawnDroneManager::OnEnable() {
    Subscribe(true);
}

void SpawnDroneManager::OnDisable() {
    Subscribe(false);
}

void SpawnDroneManager::Subscribe(bool subscribe) {
    SceneLoadManager::OnSceneLoaded.Hook(this, &SpawnDroneManager::OnSceneLoaded, subscribe);
    SceneLoadManager::OnSceneUnloaded.Hook(this, &SpawnDroneManager::OnSceneUnloaded, subscribe);
}

void SpawnDroneManager::OnSceneLoaded(const std::string&, bool isGameScene) {
    if (isGameScene) SpawnDrone();
}

void SpawnDroneManager::OnSceneUnloaded(const std::string&, bool isGameScene) {
    if (isGameScene) DestroyDrone();
}

void SpawnDroneManager::SpawnDrone() {
    if (_droneInstance) {
        Log::Error(
            "SpawnDroneManager :: SpawnDrone :: Drone already created. This should not have happened!");
        return;
    }
    // Under the manager, so the drone outlives the map scene's own unloading until the unload event.
    GameObject* drone = Instantiate(_droneTemplate, Vector3::Zero(), Quaternion::Identity(), GetTransform());
    if (!drone) {
        Log::Error(Str("SpawnDroneManager :: SpawnDrone :: Drone template ", _droneTemplate, " is missing!"));
        return;
    }
    // Stored before the event, so listeners can already reach the drone through DroneInstance.
    _droneInstance = drone;
    OnDroneCreated.Invoke();
}

void SpawnDroneManager::DestroyDrone() {
    GameObject* drone = _droneInstance.Get();
    if (!drone) {
        Log::Error(
            "SpawnDroneManager :: DestroyDrone :: Can't destroy Drone because it hasn't been created. This "
            "should "
            "not have happened!");
        return;
    }
    // A repositioning must not resume on a drone that is gone; its callback is dropped with it.
    StopRoutine(_repositionRoutine);
    Destroy(drone);
    // Cleared before the event, so listeners no longer see the drone that is on its way out.
    _droneInstance.Reset();
    OnDroneDestroyed.Invoke();
}

Rigidbody* SpawnDroneManager::DroneRigidbody() const {
    GameObject* drone = _droneInstance.Get();
    return drone ? drone->GetComponent<Rigidbody>() : nullptr;
}

// Without a drone it logs an error and drops the callback uncalled.
void SpawnDroneManager::SetDronePosition(Vector3 position, Quaternion rotation,
                                         std::function<void()> onPositionSetDone) {
    if (!DroneRigidbody()) {
        Log::Error("SpawnDroneManager :: SetDronePosition :: There is no drone to place!");
        return;
    }
    StopRoutine(_repositionRoutine);
    _repositionRoutine = StartRoutine(Reposition(position, rotation, std::move(onPositionSetDone)));
}

Routine SpawnDroneManager::Reposition(Vector3 position, Quaternion rotation,
                                      std::function<void()> onPositionSetDone) {
    Ref<Rigidbody> body = DroneRigidbody();
    body->SetIsKinematic(true);
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    co_await WaitForFixedUpdate();
    if (!body) co_return;
    body->SetPosition(position);
    body->SetRotation(rotation);
    co_await WaitForFixedUpdate();
    co_await WaitForSeconds(REPOSITION_SETTLE_TIME);
    if (!body) co_return;
    // The loops' integrals still hold the motion before the move (a crash, a lap); left in, they would turn
    // the drone that was just put down at rest.
    if (auto* physic = body->GetComponent<RealDronePhysic>())
        if (FlightControllerModule* controller = physic->FlightController()) controller->ResetControllers();
    // A pause that came meanwhile keeps the drone frozen; leaving the pause makes it dynamic again.
    if (!GamePauseHook::IsPaused()) body->SetIsKinematic(false);
    _repositionRoutine.Reset();
    if (onPositionSetDone) onPositionSetDone();
}

void SpawnDroneManager::SetDroneConstraints(int constraints) {
    Rigidbody* body = DroneRigidbody();
    if (!body) {
        Log::Error("SpawnDroneManager :: SetDroneConstraints :: There is no drone to constrain!");
        return;
    }
    body->SetConstraints(constraints);
}

// While auto-flip is on, any caller gets through and is recorded as the owner; while it is off, a
// call from anyone else is ignored without a message.
void SpawnDroneManager::LockAutoFlip(bool isAutoFlipLocked, const Object* locker) {
    if (_autoFlip) {
        _autoFlip = !isAutoFlipLocked;
        _autoFlipLocker = const_cast<Object*>(locker);
        return;
    }
    // A destroyed owner reads as none, so it compares equal to no owner.
    if (locker != _autoFlipLocker.Get()) return;
    _autoFlip = !isAutoFlipLocked;
    _autoFlipLocker.Reset();
}

void SpawnDroneManager::AutoFlip() {
    if (!_autoFlip) return;
    // A paused drone is held where it is; the timer waits with it.
    if (GamePauseHook::IsPaused()) return;
    GameObject* drone = _droneInstance.Get();
    Rigidbody* body = DroneRigidbody();
    if (!drone || !body) return;
    Transform* transform = drone->GetTransform();
    const float tilt = Vector3::Angle(Vector3::Up(), transform->Up());
    const float speed = body->Velocity().Magnitude() * Mathf::MS_TO_KMH;
    if (tilt > AngleLimit && speed < SpeedLimit) {
        _autoFlipTimer += Time::FixedDeltaTime();
        if (_autoFlipTimer >= FlipTime) {
            const float heading = transform->EulerAngles().y + (_autoFlipReverse ? 180.0f : 0.0f);
            SetDronePosition(transform->Position() + Vector3::Up(), Quaternion::Euler(0.0f, heading, 0.0f));
        }
    } else {
        _autoFlipTimer = 0.0f;
    }
}

}  // namespace nimbrel
