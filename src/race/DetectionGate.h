#pragma once
// A timing gate: an invisible trigger box with a floating direction icon that turns to the drone, grows with
// distance and shows green on the approach side and red on the wrong one. A pass counts once when the drone
// enters the box from the approach side.
//
// The pass test does not rely on the body being inside the 0.4 m box at the end of some physics step (at
// race speed the drone crosses it between two steps): after every step the drone root's path since the
// previous step is swept through the box. An "enter" is that path reaching the box from outside, so the
// drone's several colliders count one pass, and a gate activated around a drone still inside it (a track of
// one gate) waits for the drone to leave before it can count again.
//
// Everything the pass depends on is kept per physics step, not per frame, so a slow frame holding several
// steps decides the same way as a fast one: the side values, the sweep, and the pass time, which lies where
// the path entered the box, between the two step times. A drone being placed (spawn, restart, flip back) is
// not flying: the sweep forgets where it was, so the jump to the start pad is never a pass.
#include <array>
#include <memory>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

class BoxCollider;
class Material;
class MeshRenderer;
class Transform;

class DetectionGate : public Component {
public:
    static constexpr float DEFAULT_TRIGGER_SCALE_Z = 0.4f;
    static constexpr const char* SHADER_VARIABLE_NAME = "_MainColor";
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr int QUEUE_DOT_PRODUCT_FRAMES = 5;

    Event<DetectionGate*> OnGatePassed;

    void ActivateGate();
    void DeactivateGate();
    void SetBoxColliderSize(Vector3 newSize);
    Vector3 GetBoxColliderSize();
    // True when none of the side values of the last physics steps is negative.
    bool CheckCorrectSide() const;
    bool Passed() const { return _passed; }
    // Physics-clock seconds at which the last counted pass entered the box.
    double PassTime() const { return _passTime; }

    // Template configuration.
    void SetRotatingIcon(Transform* icon, MeshRenderer* renderer);
    Transform* RotatingIcon() const { return _transformRotatingIcon; }
    Vector2 minMaxSize{0.5f, 4.0f};
    Color BadSideColor{1, 0, 0, 1};
    void SetScaleMultiplier(float multiplier) { _scaleMultiplier = multiplier; }
    void SetGoodSideColor(Color color) { _goodSideColor = color; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Material* MaterialIcon();
    BoxCollider* GetBoxCollider();
    void PushSideValue(float value);
    float SideValue(Vector3 dronePosition);
    bool DroneInside(Vector3 position);
    // Whether the path from `from` to `to` reaches the box; `enter` is the fraction of the path at which it
    // does.
    bool SegmentHitsBox(Vector3 from, Vector3 to, float& enter);
    void ForgetSweep();
    static bool DroneIsBeingPlaced();
    void CheckPass();
    Routine SweepAfterEveryStep();

    Transform* _transformRotatingIcon = nullptr;
    MeshRenderer* _meshRendererIcon = nullptr;
    float _scaleMultiplier = 3.0f;
    Color _goodSideColor{0, 1, 0, 1};
    // The side values after the last physics steps, oldest first.
    std::array<float, QUEUE_DOT_PRODUCT_FRAMES> _queuedDotProducts{};
    int _queuedCount = 0;
    Material* _materialIcon = nullptr;
    bool _passed = false;
    double _passTime = 0;
    Vector3 _globalScaleOne{1, 1, 1};
    BoxCollider* _boxCollider = nullptr;

    // The sweep's memory of the previous step.
    bool _hasPrevious = false;
    bool _wasInside = false;
    Vector3 _previousPosition;
    double _previousTime = 0;
    RoutineHandle _sweepRoutine;
};

}  // namespace nimbrel
