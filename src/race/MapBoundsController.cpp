/*
 * Watches the drone in two ways at once. Update measures the distance to the wall and roof boxes
 * and turns the nearest into distortion and a warning, while the trigger boxes' OnDroneEnter leads
 * to a restart request. The two keep separate state: _isEventRaised belongs to the warning,
 * _mapRestartInProgress and _restartRefused to the restart. OnEnable collects the boxes and hooks
 * the events, and nothing is measured until OnDroneCreated has stored a drone.
 */
#include "race/MapBoundsController.h"

#include <algorithm>

#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/camera/CameraVHSFilter.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/MapBoundsCollider.h"

namespace nimbrel {

// With 50 allowed and 20 for full distortion, a distance of 35 gives -15 / -30 = 0.5. The clamp
// holds 60 at 0 and 10 at 1.
float MapBoundsController::DistortionAmount(float allowedDistance, float maxDistortionDistance,
                                            float distance) {
    // Equal distances leave no range to scale over and would divide by zero below.
    if (allowedDistance == maxDistortionDistance) return 0.0f;
    return Mathf::Clamp01((distance - allowedDistance) / (maxDistortionDistance - allowedDistance));
}

void MapBoundsController::InitializeBoundsCollider() {
    _mapBoundsColliders.clear();
    _boxColliders.clear();
    std::vector<MapBoundsCollider*> walls;
    GetGameObject()->GetComponentsInChildren(walls, true);
    _mapBoundsColliders.assign(walls.begin(), walls.end());
    // The floor is left out by what it is, not by where it comes in the hierarchy: a map without a floor
    // must not lose its roof from the check.
    std::vector<BoxCollider*> boxes;
    GetGameObject()->GetComponentsInChildren(boxes, true);
    for (BoxCollider* box : boxes) {
        const MapBoundsCollider* bounds = box->GetGameObject()->GetComponent<MapBoundsCollider>();
        if (bounds && bounds->BoundsRole() == MapBoundsCollider::Role::FLOOR) continue;
        _boxColliders.push_back(box);
    }
}

void MapBoundsController::OnEnable() {
    // Must come before Subscribe, which hooks only the walls already in the list.
    InitializeBoundsCollider();
    Subscribe(true);
}

void MapBoundsController::OnDisable() {
    Subscribe(false);
}

void MapBoundsController::Subscribe(bool hook) {
    for (const Ref<MapBoundsCollider>& wall : _mapBoundsColliders)
        if (MapBoundsCollider* w = wall.Get())
            w->OnDroneEnter.Hook(this, &MapBoundsController::OnDroneEnterCallback, hook);
    SpawnDroneManager::OnDroneCreated.Hook(this, &MapBoundsController::OnDroneCreated, hook);
    ApplicationManager::OnGameSceneRestart.Hook(this, &MapBoundsController::OnGameRestart, hook);
    MenuUIManager::OnTransitionOutDone.Hook(this, &MapBoundsController::OnTransitionOutDone, hook);
}

void MapBoundsController::OnDroneCreated() {
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    GameObject* drone = spawner ? spawner->DroneInstance() : nullptr;
    _drone = drone;
    // A refusal belongs to the previous drone; kept, it would make OnDroneEnterCallback ignore the
    // new one's first touch.
    _restartRefused = false;
    Camera* camera = drone ? drone->GetComponentInChildren<Camera>(true) : nullptr;
    _droneCamera = camera;
    _cameraFilterVhs = camera ? camera->GetGameObject()->GetComponent<CameraVHSFilter>() : nullptr;
    if (drone && !_cameraFilterVhs)
        Log::Warning(
            "MapBoundsController :: OnDroneCreated :: the drone's camera has no VHS filter; the bounds "
            "warn and restart without distorting the picture");
}

void MapBoundsController::Update() {
    if (!_drone) return;
    LimitDroneFlightToAllowedDistance();
    if (_restartRefused) AskAgainForRefusedRestart();
}

void MapBoundsController::AskAgainForRefusedRestart() {
    // Out of the wall again: the next touch asks afresh.
    if (!AnyWallHoldsTheDrone()) {
        _restartRefused = false;
        return;
    }
    // A drone still inside a wall never enters it again, so the bounds ask once more as soon as the restart
    // would be taken, quietly meanwhile: the refusal was said once.
    ApplicationManager* application = ApplicationManager::Instance();
    if (application && application->CanRestart()) RequestRestart();
}

void MapBoundsController::RequestRestart() {
    ApplicationManager* application = ApplicationManager::Instance();
    // A missing ApplicationManager counts as a refusal too, so Update goes on asking while a wall
    // holds the drone.
    _mapRestartInProgress = application && application->RestartGameScene();
    // A refused restart must not leave the bounds deaf to the wall.
    _restartRefused = !_mapRestartInProgress;
}

void MapBoundsController::LimitDroneFlightToAllowedDistance() {
    const Vector3 drone = _drone->GetTransform()->Position();
    _nearestDistance = NO_WALL_NEAR;
    // Starts at the number of boxes, then gains one for a near box and loses one for any other, so
    // it ends at twice the near ones. Of five boxes with one near: 5 + 1 - 4 = 2; with none near:
    // 5 - 5 = 0.
    int count = static_cast<int>(_boxColliders.size());
    for (const Ref<BoxCollider>& ref : _boxColliders) {
        const BoxCollider* box = ref.Get();
        if (!box) {
            --count;  // gone with its object: as far as it matters, not near
            continue;
        }
        const float distance = Vector3::Distance(drone, box->ClosestPoint(drone));
        if (distance <= _mapBoundsData._allowedDistance) {
            ++count;
            _nearestDistance = std::min(_nearestDistance, distance);
        } else {
            --count;
        }
    }
    _numOfReachedColliders = count;
    if (count > 0) {
        // The distortion follows the distance every frame, but the event fires only on the frame
        // the warning begins.
        SetVHSFilterParameters();
        if (!_isEventRaised) {
            _isEventRaised = true;
            OnDroneBeyondAllowedDistance.Invoke();
        }
    } else if (_isEventRaised) {
        ResetFilter();
        _isEventRaised = false;
        OnDroneWithinAllowedDistance.Invoke();
    }
}

void MapBoundsController::SetVHSFilterParameters() {
    CameraVHSFilter* filter = _cameraFilterVhs.Get();
    // Its defaults are captured when it starts; before that there is nothing to distort from.
    if (!filter || !filter->HasStarted()) return;
    const float t = DistortionAmount(_mapBoundsData._allowedDistance,
                                     _mapBoundsData._maxCamDistortionDistance, _nearestDistance);
    filter->SetTracking(filter->DefaultTracking + t * (filter->MaxTrackingValue - filter->DefaultTracking));
    filter->SetJitter(filter->DefaultJitter + t * (filter->MaxJitterValue - filter->DefaultJitter));
    // Glitch does not scale with t: it is at its maximum as soon as a box is near, while the other
    // three blend from their defaults.
    filter->SetGlitch(filter->MaxGlitchValue);
    filter->SetNoise(filter->DefaultNoise + t * (filter->MaxNoiseValue - filter->DefaultNoise));
}

void MapBoundsController::ResetFilter() {
    CameraVHSFilter* filter = _cameraFilterVhs.Get();
    if (filter && filter->HasStarted()) filter->ResetParameters();
}

// Goes through the trigger list, which includes the floor, so a drone lying on the ground counts
// as held.
bool MapBoundsController::AnyWallHoldsTheDrone() const {
    for (const Ref<MapBoundsCollider>& wall : _mapBoundsColliders)
        if (const MapBoundsCollider* w = wall.Get(); w && w->DroneInside()) return true;
    return false;
}

void MapBoundsController::OnDroneEnterCallback() {
    // Touching a second box while a restart runs must not ask for another. After a refusal, Update
    // does the asking.
    if (_mapRestartInProgress || _restartRefused) return;
    // The distance check skips the floor, so a floor touch far from any wall is announced only
    // here.
    OnDroneBeyondAllowedDistance.Invoke();
    Log::Info("MapBoundsController :: Drone out of map limits, reseting game scene...");
    RequestRestart();
}

void MapBoundsController::OnTransitionOutDone(MenuUIState oldState) {
    // Other screens' transitions also arrive here; only the end of the restart screen lets a touch
    // ask for a restart again.
    if (oldState == MenuUIState::RESTART_SCENE_SCREEN) _mapRestartInProgress = false;
}

void MapBoundsController::OnGameRestart() {
    // Cleared without announcing the drone as back within bounds; if it is still near a wall at
    // the next Update, the warning is raised anew.
    _isEventRaised = false;
    ResetFilter();
}

}  // namespace nimbrel
