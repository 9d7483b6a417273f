#pragma once
#include "engine/physics/Collider.h"

namespace nimbrel {

// A box of `Size` (unit cube by default) in the object's space, so the object's scale scales it.
class BoxCollider : public Collider {
public:
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

    Vector3 ClosestPoint(Vector3 worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool ContainsPoint(Vector3 worldPoint) const override;

private:
    Vector3 HalfExtents() const;
    Vector3 _size = Vector3::One();
};

}  // namespace nimbrel
