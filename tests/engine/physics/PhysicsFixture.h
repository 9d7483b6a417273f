/*
 * Shared base for the physics tests: PhysicsTest builds scenery and bodies and advances the world,
 * while ContactRecorder turns physics callbacks into text lines that a test can compare. A test
 * usually creates its objects, attaches recorders, calls Steps and then reads positions or
 * recorded lines. Reports are gathered only during stepping, so recorders have to be attached
 * before it.
 */
#pragma once
// A fresh engine per test with one fixed step per frame, and builders for bodies and scenery.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {

// Seconds per step: 50 steps simulate one second, and a body at 5 m/s moves 0.1 m in each.
inline constexpr float STEP = 0.02f;

class PhysicsTest : public EngineTest {
protected:
    void Steps(int n) { Frames(n, STEP); }
    PhysicsWorld& World() { return Engine::Current().GetSystem<PhysicsWorld>(); }

    // Gives a unit box its size through the transform's scale, so a scaled parent stretches it
    // further. No Rigidbody is added; under a parent that has one, the box becomes part of that
    // body.
    static GameObject* StaticBox(std::string name, Vector3 position, Vector3 size,
                                 Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(std::move(name), parent);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale(size);
        go->AddComponent<BoxCollider>();
        return go;
    }
    // Sets the size on the collider and leaves the transform's scale alone, unlike StaticBox.
    // Gravity is off unless asked for, so a body keeps its place or velocity by default.
    static Rigidbody* BoxBody(std::string name, Vector3 position, Vector3 size = Vector3::One(),
                              bool gravity = false) {
        GameObject* go = GameObject::Create(std::move(name));
        go->GetTransform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(gravity);
        return body;
    }
    static Rigidbody* SphereBody(std::string name, Vector3 position, float radius, bool gravity = false) {
        GameObject* go = GameObject::Create(std::move(name));
        go->GetTransform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(gravity);
        return body;
    }
};

// Writes one line per physics report it receives.
class ContactRecorder : public Component {
public:
    std::vector<std::string> Lines;
    // Filled by collision reports but not by trigger reports, so its indices match those of Lines
    // only when no trigger was heard.
    std::vector<Collision> Collisions;

    void OnTriggerEnter(Collider* other) override { Add("trigger enter", other); }
    void OnTriggerStay(Collider* other) override { Add("trigger stay", other); }
    void OnTriggerExit(Collider* other) override { Add("trigger exit", other); }
    void OnCollisionEnter(const Collision& c) override { AddCollision("collision enter", c); }
    void OnCollisionStay(const Collision& c) override { AddCollision("collision stay", c); }
    void OnCollisionExit(const Collision& c) override { AddCollision("collision exit", c); }

    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 matches only at the start of a line, so "collision" counts enter,
        // stay and exit together.
        for (auto& l : Lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Lines without the stay reports, which repeat every step.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (auto& l : Lines)
            if (l.find(" stay") == std::string::npos) out.push_back(l);
        return out;
    }

private:
    // The name is copied into the line at once, so the record stays readable after the other
    // object is destroyed.
    void Add(const std::string& what, Collider* other) {
        Lines.push_back(what + " " + other->GetGameObject()->Name());
    }
    void AddCollision(const std::string& what, const Collision& c) {
        // The other side comes first: a crate landing on the ground records "collision enter
        // Ground by Crate".
        Lines.push_back(what + " " + c.OtherCollider->GetGameObject()->Name() + " by " +
                        c.ThisCollider->GetGameObject()->Name());
        Collisions.push_back(c);
    }
};

inline void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, tolerance) << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, tolerance) << a << " vs " << b;
}

}  // namespace nimbrel::testing
