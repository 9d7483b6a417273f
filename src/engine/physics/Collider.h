#pragma once
// Base of every collision shape attached to a GameObject. A collider with no rigid body above it in the
// hierarchy is static scenery; otherwise it joins the nearest ancestor's body (its own object included) as
// one part of that body's compound shape, keeping its own layer, trigger flag and callbacks. Triggers report
// overlaps and never push anything.
#include <cstdint>
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace nimbrel {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's own (scaled) space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    // The body this collider is part of, or none for static scenery.
    Rigidbody* AttachedRigidbody() const { return _body; }

    // The point of the collider nearest to `worldPoint`; the point itself when it lies inside.
    virtual Vector3 ClosestPoint(Vector3 worldPoint) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // A shape with the collider's dimensions multiplied by `scale` (the absolute world scale), centred at its
    // origin; none when the collider cannot be built.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
    // Whether a world point lies inside the solid; rays starting inside a collider pass through it.
    virtual bool ContainsPoint(Vector3 worldPoint) const = 0;
    // Static scenery only (triangle meshes).
    virtual bool StaticOnly() const { return false; }
    // Rebuilds the Bullet side after a change of dimensions.
    void ShapeChanged();
    // Takes the collider out of the world and puts it back (for changes the shape depends on).
    void LeaveWorld();
    void JoinWorld();

    // World pose of the shape's centre, and the absolute world scale.
    Vector3 ShapePosition() const;
    Quaternion ShapeRotation() const;
    Vector3 WorldScale() const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    enum class Mode : uint8_t { NONE, STATIC, PART, BODY_TRIGGER };

    int Layer() const;
    // The nearest enabled rigid body at or above this collider's object.
    Rigidbody* FindBody() const;

    Vector3 _center;
    bool _isTrigger = false;
    bool _wantsWorld = false;  // enabled and active: should be in the world

    Mode _mode = Mode::NONE;
    PhysicsWorld* _world = nullptr;
    Rigidbody* _body = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // own Bullet object: static scenery and body triggers
    Vector3 _shapeScale;
    // Pose relative to the body's centre-of-mass frame (parts and body triggers).
    Vector3 _localPosition;
    Quaternion _localRotation;
    uint64_t _seenVersion = 0;
    size_t _listIndex = 0;
    bool _moved = false;  // scenery queued for the next step's sync
};

}  // namespace nimbrel
