#pragma once
// What the physics step reports to components: contact points, collisions and raycast hits.
#include <array>

#include "engine/math/Vector.h"

namespace nimbrel {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 Point;
    // Points away from the other collider, into the receiver's.
    Vector3 Normal;
    // Negative while the two overlap.
    float Separation = 0;
    Collider* ThisCollider = nullptr;
    Collider* OtherCollider = nullptr;
};

// A contact as seen by the receiving collider.
struct Collision {
    static constexpr int MAX_CONTACTS = 4;

    Collider* ThisCollider = nullptr;
    Collider* OtherCollider = nullptr;
    Rigidbody* OtherRigidbody = nullptr;  // none when the other collider is static
    GameObject* OtherGameObject = nullptr;
    // Velocity of the other body's centre of mass relative to this one's.
    Vector3 RelativeVelocity;
    // Impulse the solver applied to this side during the step.
    Vector3 Impulse;
    int ContactCount = 0;  // 0 in exit reports
    std::array<ContactPoint, MAX_CONTACTS> Contacts{};

    const ContactPoint& GetContact(int index) const { return Contacts[static_cast<size_t>(index)]; }
};

struct RaycastHit {
    Vector3 Point;
    // Unit length, facing back along the ray.
    Vector3 Normal;
    float Distance = 0;
    Collider* HitCollider = nullptr;

    Rigidbody* HitRigidbody() const;
    Transform* HitTransform() const;
};

}  // namespace nimbrel
