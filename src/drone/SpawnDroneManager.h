#pragma once
// The one door to the drone: creates it when a game scene has been loaded and destroys it when that scene is
// unloaded, moves it to a pose through a short kinematic routine, sets its axis locks, and flips a crashed,
// upside-down drone back onto its feet unless an owner has switched that off for a while.
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace nimbrel {

class Rigidbody;

class SpawnDroneManager : public Singleton<SpawnDroneManager> {
public:
    // Degrees of tilt above which, below SpeedLimit km/h, the drone counts as crashed.
    static constexpr float AngleLimit = 60.0f;
    static constexpr float SpeedLimit = 10.0f;
    // Seconds the crash condition must hold before the flip.
    static constexpr float FlipTime = 1.0f;
    // Seconds the drone is held still at its new pose before it flies again.
    static constexpr float REPOSITION_SETTLE_TIME = 0.25f;

    // Right after the drone template was instantiated (assembled, its staged start not yet run).
    static inline Event<> OnDroneCreated;
    // Right after the drone was scheduled for destruction.
    static inline Event<> OnDroneDestroyed;

    // The drone's root object while a game scene is loaded, else none.
    GameObject* DroneInstance() const { return _droneInstance.Get(); }

    // Puts the drone at the pose, at rest; `onPositionSetDone` runs once it is dynamic again. A new call
    // replaces a running one, whose callback then never runs.
    void SetDronePosition(Vector3 position, Quaternion rotation,
                          std::function<void()> onPositionSetDone = {});
    bool IsRepositioning() const { return _repositionRoutine.IsRunning(); }
    // Axis locks: position X 2, Y 4, Z 8, rotation X 16, Y 32, Z 64.
    void SetDroneConstraints(int constraints);

    // Auto-flip off (true) or on (false) on behalf of `locker`: while it is off only its owner can change it.
    void LockAutoFlip(bool isAutoFlipLocked, const Object* locker);
    // Direct switch, without the owner rule.
    void LockAutoFlip(bool isAutoFlipLocked) { _autoFlip = !isAutoFlipLocked; }
    void ReverseAutoFlip(bool isAutoFlipReversed) { _autoFlipReverse = isAutoFlipReversed; }
    // The flip-over rule; the flight model calls it once per physics step once the drone is assembled.
    void AutoFlip();

    bool IsAutoFlipOn() const { return _autoFlip; }
    bool IsAutoFlipReversed() const { return _autoFlipReverse; }
    float AutoFlipTimer() const { return _autoFlipTimer; }
    const Object* AutoFlipLocker() const { return _autoFlipLocker.Get(); }

    // Scene configuration: the template that carries the drone's assembler.
    void SetDroneTemplate(std::string templateName) { _droneTemplate = std::move(templateName); }
    const std::string& DroneTemplate() const { return _droneTemplate; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    void OnSceneLoaded(const std::string& sceneName, bool isGameScene);
    void OnSceneUnloaded(const std::string& sceneName, bool isGameScene);
    void SpawnDrone();
    void DestroyDrone();
    Rigidbody* DroneRigidbody() const;
    Routine Reposition(Vector3 position, Quaternion rotation, std::function<void()> onPositionSetDone);

    std::string _droneTemplate = "Drone";
    bool _autoFlip = true;
    Ref<GameObject> _droneInstance;
    RoutineHandle _repositionRoutine;
    float _autoFlipTimer = 0.0f;
    bool _autoFlipReverse = false;
    Ref<Object> _autoFlipLocker;
};

}  // namespace nimbrel
