#pragma once
#include "engine/physics/Collider.h"

namespace nimbrel {

// A capsule whose total height (caps included) runs along one axis of the object: 0 X, 1 Y, 2 Z.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);

    Vector3 ClosestPoint(Vector3 worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool ContainsPoint(Vector3 worldPoint) const override;

private:
    // The inner segment and the radius in world space.
    void WorldSegment(Vector3& a, Vector3& b, float& radius) const;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace nimbrel
