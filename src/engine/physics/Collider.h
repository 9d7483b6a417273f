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
class btTransform;

namespace nimbrel {

class Rigidbody;
class PhysicsWorld;
struct RaycastHit;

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
    // Whether a world point lies inside the solid; rays starting inside a collider pass through it.
    virtual bool ContainsPoint(Vector3 worldPoint) const = 0;
    // This collider alone along the ray, where the world's ray query would find it if nothing else were in
    // the way (its layer aside): a trigger is never hit, and a ray starting inside passes through. Spares a
    // query that knows which collider it is after a walk through the whole world.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

    // How the physics world and the body this collider is part of see it.
    int Layer() const;
    bool InWorld() const { return _mode != Mode::NONE; }
    bool IsStatic() const { return _mode == Mode::STATIC; }
    // Enabled and active: it belongs in the world.
    bool WantsWorld() const { return _wantsWorld; }
    PhysicsWorld* World() const { return _world; }
    btCollisionShape* BulletShape() const { return _shape.get(); }
    // Its own Bullet object: static scenery and a body's triggers have one; a body's solid parts live in the
    // body's compound instead.
    btCollisionObject* BulletObject() const { return _object.get(); }
    // The nearest enabled rigid body in the world at or above this collider's object.
    Rigidbody* FindBody() const;
    // Whether the shape was built for the scale the object has now.
    bool ShapeFitsScale() const { return WorldScale() == _shapeScale; }
    // World pose of the shape's centre, and the absolute world scale.
    Vector3 ShapePosition() const;
    Quaternion ShapeRotation() const;
    Vector3 WorldScale() const;
    // Joins `world` (as scenery or as part of its body) when it wants to be there and is not yet.
    void JoinWorld(PhysicsWorld& world);
    // Leaves the world and joins it again, finding its body afresh.
    void Rebuild();
    // Leaves the world, keeping its wish to be there.
    void LeaveWorld();

protected:
    // A shape with the collider's dimensions multiplied by `scale` (the absolute world scale), centred at its
    // origin; none when the collider cannot be built.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const = 0;
    // Static scenery only (triangle meshes).
    virtual bool StaticOnly() const { return false; }
    // Rebuilds the Bullet side after a change of dimensions.
    void ShapeChanged();
    // Joins the current engine's world.
    void JoinWorld();

private:
    enum class Mode : uint8_t { NONE, STATIC, PART, BODY_TRIGGER };

    std::unique_ptr<btCollisionObject> MakeObject(int flags) const;

    Vector3 _center;
    bool _isTrigger = false;
    bool _wantsWorld = false;

    Mode _mode = Mode::NONE;
    PhysicsWorld* _world = nullptr;
    Rigidbody* _body = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;
    Vector3 _shapeScale;
};

}  // namespace nimbrel
