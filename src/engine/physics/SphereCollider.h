#pragma once
#include "engine/physics/Collider.h"

namespace nimbrel {

// A sphere; the largest axis of the object's scale scales its radius.
class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    Vector3 ClosestPoint(Vector3 worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool ContainsPoint(Vector3 worldPoint) const override;

private:
    float WorldRadius() const;
    float _radius = 0.5f;
};

}  // namespace nimbrel
