#pragma once
// Turns the touching pairs Bullet found in a step into enter, stay and exit reports for the colliders'
// components: this step's pairs are compared with the last step's, and only reports someone listens to are
// delivered. A listener may destroy or disable anything, so every report checks its colliders first.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/scene/Object.h"

class btDispatcher;

namespace nimbrel {

class Collider;

class ContactTracker {
public:
    // Contacts closer than this count as touching for collision reports.
    static constexpr float CONTACT_OFFSET = 0.01f;

    ContactTracker();

    // Reads this step's touching pairs from the dispatcher's manifolds.
    void Collect(btDispatcher& dispatcher);
    // Compares them with the last step's into reports.
    void Compare();
    void Deliver();
    // Drops the collider's pairs, so leaving and joining again starts its contacts afresh.
    void Forget(const Collider* collider);

    // One touching (or overlapping) pair of colliders during a step, seen from `a`, the one with the lower
    // id.
    struct Pair {
        int64_t idA = 0, idB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        int count = 0;
        std::array<ContactPoint, Collision::MAX_CONTACTS> points{};
        Vector3 impulse;  // on a

        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool SameColliders(const Pair& o) const { return idA == o.idA && idB == o.idB; }
    };

private:
    enum class Kind : uint8_t { ENTER, STAY, EXIT };
    struct Report {
        Kind kind;
        Ref<Collider> a, b;
        Pair pair;
    };

    std::vector<Pair> _previous, _current;
    std::vector<Report> _reports;
};

}  // namespace nimbrel
