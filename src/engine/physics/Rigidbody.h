#pragma once
// A simulated body. Its pose follows the object's Transform: code that moves the transform teleports the body
// at the next step (or at the next read of the body), and the simulated pose is written back to the transform
// after every step. Forces accumulate until the next step. Bodies never sleep.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btTransform;
class btCompoundShape;

namespace nimbrel {

class Collider;
class PhysicsWorld;

enum class ForceMode : uint8_t {
    FORCE,            // newtons, scaled by the step
    ACCELERATION,     // metres per second squared, whatever the mass
    IMPULSE,          // newton seconds, at once
    VELOCITY_CHANGE,  // metres per second, at once, whatever the mass
};

enum class CollisionDetectionMode : uint8_t { DISCRETE, CONTINUOUS };

// Position locks act along world axes, rotation locks about the body's own axes.
struct RigidbodyConstraints {
    static constexpr int NONE = 0;
    static constexpr int FREEZE_POSITION_X = 2;
    static constexpr int FREEZE_POSITION_Y = 4;
    static constexpr int FREEZE_POSITION_Z = 8;
    static constexpr int FREEZE_POSITION = 14;
    static constexpr int FREEZE_ROTATION_X = 16;
    static constexpr int FREEZE_ROTATION_Y = 32;
    static constexpr int FREEZE_ROTATION_Z = 64;
    static constexpr int FREEZE_ROTATION = 112;
    static constexpr int FREEZE_ALL = 126;
};

class Rigidbody : public Component {
public:
    static constexpr float DEFAULT_MAX_ANGULAR_VELOCITY = 7.0f;  // rad/s
    static constexpr float DEFAULT_ANGULAR_DRAG = 0.05f;

    Rigidbody();
    ~Rigidbody() override;

    // The one place the inertia tensor comes from: a solid box of `size` (metres) carrying `mass`, about its
    // centre, in the body's axes.
    static Vector3 BoxInertia(float mass, Vector3 size);

    float Mass() const { return _mass; }
    void SetMass(float kilograms);
    // Linear and angular damping, applied each step as v / (1 + c * dt).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by code: forces are discarded, assigned velocities are kept (and
    // restored when it turns dynamic again) but do not move it.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    // World velocity of the centre of mass (m/s) and angular velocity (rad/s, world axes).
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Pose of the object's origin. A new pose is simulated from the next step on; the transform follows after
    // it.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);

    // Clamp on |angular velocity| after every step.
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    // In the object's space; the origin unless set.
    Vector3 CenterOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(Vector3 local);
    Vector3 WorldCenterOfMass() const;
    // Principal moments (kg m^2) about the body's axes: BoxInertia(Mass, InertiaBoxSize).
    Vector3 InertiaTensor() const;
    // The box the inertia is computed for: the bounds of the body's colliders unless set.
    Vector3 InertiaBoxSize() const;
    void SetInertiaBoxSize(Vector3 size);
    void ResetInertiaBoxSize();

    int Constraints() const { return _constraints; }
    void SetConstraints(int flags);
    CollisionDetectionMode GetCollisionDetectionMode() const { return _detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::FORCE);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::FORCE);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::FORCE);
    // World axes.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::FORCE);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::FORCE);

    void OnEnable() override;
    void OnDisable() override;

    // How the physics world and the body's colliders see it. The body owns its compound: its solid parts
    // are children of it, its triggers ride along as objects of their own.
    bool InWorld() const { return _world != nullptr; }
    void JoinWorld(PhysicsWorld& world);
    // Its colliders move to scenery or to a body further up.
    void LeaveWorld();
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Compound bounds, mass properties and continuous detection after parts came, went or moved.
    void UpdateParts() { PartsChanged(); }
    void UpdateGravity();
    int PartCount() const { return static_cast<int>(_parts.size()); }
    // Layers of the solid parts, one bit each: as they are now, and as the last step saw them (cheap, for
    // the broad phase).
    uint32_t PartLayers() const;
    uint32_t StepPartLayers() const { return _layerSet; }
    btRigidBody* BulletBody() const { return _body.get(); }
    // World pose of a solid part's shape as the last step left it (or as code placed the body since).
    bool PartPose(const Collider& part, btTransform& pose) const;
    // Step hooks, called by the world.
    void BeforeStep();
    void BeforeIntegrate(float dt);
    void AfterStep();

private:
    // A collider of the body, with its pose relative to the body's centre-of-mass frame.
    struct Member {
        Collider* collider = nullptr;
        Vector3 localPosition;
        Quaternion localRotation;
        // The collider's mount stamp when its offset was last taken.
        uint64_t seenStamp = 0;
    };

    // Grows whenever code may have moved, rescaled or re-parented the collider relative to this body.
    uint64_t MountStamp(const Collider& collider) const;

    // Teleports the body when code moved its transform since the body last saw it.
    void PullTransform() const;
    void SetBulletPose(Vector3 position, Quaternion rotation) const;
    void UpdateMassProperties();
    void UpdateContinuousDetection();
    void PartsChanged(bool forgetPairs = true);
    // Brings the parts' offsets up to date after code moved, rescaled or re-parented them.
    void RefreshParts();
    bool AcceptsForce(Vector3 value);
    std::vector<Collider*> MemberColliders() const;

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = DEFAULT_ANGULAR_DRAG;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _explicitInertiaBox = false;
    bool _warnedNonFinite = false;
    float _maxAngularVelocity = DEFAULT_MAX_ANGULAR_VELOCITY;
    Vector3 _centerOfMass;
    Vector3 _inertiaBox = Vector3::One();
    int _constraints = RigidbodyConstraints::NONE;
    CollisionDetectionMode _detection = CollisionDetectionMode::DISCRETE;

    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btRigidBody> _body;
    PhysicsWorld* _world = nullptr;
    mutable uint64_t _seenVersion = 0;
    // Velocities held while kinematic.
    Vector3 _kinematicVelocity, _kinematicAngularVelocity;
    // Impulses and velocity changes wait for the step like forces do.
    Vector3 _pendingImpulse, _pendingAngularImpulse, _pendingVelocityChange, _pendingAngularVelocityChange;
    bool _hasPending = false;
    uint32_t _layerSet = 0;  // layers of the solid parts
    std::vector<Member> _parts;
    std::vector<Member> _triggers;
};

}  // namespace nimbrel
