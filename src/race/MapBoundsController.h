#pragma once
// Keeps the drone inside its map. Near a wall (or the roof) the FPV camera breaks up the closer the drone
// gets and the in-flight display is told to warn; touching a wall, the roof or the floor restarts the run.
// Lives in the map scene, as the parent of the bounds' trigger boxes.
#include <vector>

#include "core/MenuUIState.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "race/MapBoundsData.h"

namespace nimbrel {

class BoxCollider;
class Camera;
class CameraVHSFilter;
class GameObject;
class MapBoundsCollider;

class MapBoundsController : public Component {
public:
    // Nearest wall distance of a frame in which none is near.
    static constexpr float NO_WALL_NEAR = 999.0f;

    // The drone came within the allowed distance of a wall, or touched one.
    static inline Event<> OnDroneBeyondAllowedDistance;
    // No wall is within the allowed distance any more.
    static inline Event<> OnDroneWithinAllowedDistance;

    MapBoundsData& Data() { return _mapBoundsData; }
    void SetData(const MapBoundsData& data) { _mapBoundsData = data; }

    // Whether the warning has been announced and not yet taken back.
    bool IsWarning() const { return _isEventRaised; }
    bool IsRestartInProgress() const { return _mapRestartInProgress; }
    float NearestDistance() const { return _nearestDistance; }
    // The boxes the distance check uses: every wall and the roof, never the floor.
    const std::vector<Ref<BoxCollider>>& DistanceBoxes() const { return _boxColliders; }

    // The distortion for the nearest distance: none at the allowed distance, full at the distortion distance
    // and closer.
    static float DistortionAmount(float allowedDistance, float maxDistortionDistance, float distance);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Both directions of every subscription in one list, so they cannot drift apart.
    void Subscribe(bool hook);
    void InitializeBoundsCollider();
    void OnDroneCreated();
    void LimitDroneFlightToAllowedDistance();
    void SetVHSFilterParameters();
    void ResetFilter();
    void OnDroneEnterCallback();
    void RequestRestart();
    void AskAgainForRefusedRestart();
    void OnTransitionOutDone(MenuUIState oldState);
    void OnGameRestart();
    bool AnyWallHoldsTheDrone() const;

    MapBoundsData _mapBoundsData;
    std::vector<Ref<MapBoundsCollider>> _mapBoundsColliders;
    std::vector<Ref<BoxCollider>> _boxColliders;
    Ref<GameObject> _drone;
    Ref<Camera> _droneCamera;
    Ref<CameraVHSFilter> _cameraFilterVhs;
    bool _mapRestartInProgress = false;
    // The last restart asked for was refused while the drone is in a wall.
    bool _restartRefused = false;
    bool _isEventRaised = false;
    float _nearestDistance = NO_WALL_NEAR;
    int _numOfReachedColliders = 0;
};

}  // namespace nimbrel
