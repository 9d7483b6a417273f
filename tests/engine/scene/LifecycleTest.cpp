/*
 * Pins down when component hooks run as objects are created, enabled, switched off and destroyed.
 * Probe components append their tag and hook name to one global list; the tests act on objects,
 * advance frames by hand and compare that list with the expected order. The list outlives the
 * components, so hooks that run during removal can still be checked. Tests clear it between steps,
 * so that a comparison covers just what happened since. Later cases also check weak references and
 * the pose kept when a transform changes its parent.
 */
#include "support/EngineFixture.h"

#include "engine/scene/GameObject.h"

using namespace nimbrel;
using nimbrel::testing::EngineTest;

namespace {
std::vector<std::string> g_calls;

class Probe : public Component {
public:
    explicit Probe(std::string tag = "P") : _tag(std::move(tag)) {}
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* what) { g_calls.push_back(_tag + "." + what); }
    std::string _tag;
};

// Gives the engine a lower execution order than a plain Probe has. The value is a static member,
// so it belongs to the type and not to single instances.
class Early : public Probe {
public:
    static constexpr int EXECUTION_ORDER = -100;
    Early() : Probe("E") {}
};

class Spawner : public Component {
public:
    void Update() override {
        // Without this flag a new child would appear in each frame, and its Awake and OnEnable
        // would show up in the second frame's list.
        if (!_spawned) {
            _spawned = true;
            GameObject::Create("child")->AddComponent<Probe>("C");
        }
    }
    bool _spawned = false;
};

// A manager-like component that removes itself on creation must see no other hook.
class SelfDestroying : public Probe {
public:
    SelfDestroying() : Probe("S") {}
    void Awake() override {
        Probe::Awake();
        // Destruction is deferred: the object still exists while Awake returns, and OnDestroy
        // follows during a later frame. The base call comes first so that Awake is on record.
        Destroy(this);
    }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global, so entries from an earlier test would otherwise leak into this one.
        g_calls.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, RunsHooksInOrderAcrossFrames) {
    auto* go = GameObject::Create("probe");
    auto* probe = go->AddComponent<Probe>();
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the next
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"P.Awake", "P.OnEnable"}));
    g_calls.clear();
    // 20 ms is long enough for one fixed step, which runs after Start and before Update.
    Frames(1, 0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"P.Start", "P.FixedUpdate", "P.Update", "P.LateUpdate"}));
    g_calls.clear();
    probe->SetEnabled(false);
    Frames(1, 0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"P.OnDisable"}));
    g_calls.clear();
    probe->SetEnabled(true);
    Destroy(go);
    // Destroy calls OnDisable at once, but OnDestroy is still absent here and comes with the next
    // frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"P.OnEnable", "P.OnDisable"}));
    Frames(1, 0.02f);
    EXPECT_EQ(g_calls.back(), "P.OnDestroy");
}

TEST_F(LifecycleTest, ExecutionOrderPutsEarlyClassesFirst) {
    GameObject::Create("a")->AddComponent<Probe>();
    GameObject::Create("b")->AddComponent<Early>();
    g_calls.clear();
    Frames(1, 0.001f);  // no fixed step in this frame
    // Start follows the order of creation, so P comes first. Update and LateUpdate follow the
    // execution order, where Early's -100 puts it ahead although it was added second.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"P.Start", "E.Start", "E.Update", "P.Update", "E.LateUpdate",
                                                 "P.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(1, 0.001f);
    // The new component wakes at once inside the spawner's Update, but gets neither Start nor
    // LateUpdate in that same frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    g_calls.clear();
    Frames(1, 0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.Start", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivation) {
    auto* parent = GameObject::Create("parent");
    // The parent is switched off before the child exists, so the child is inactive through its
    // parent alone and its Awake is held back.
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->GetTransform());
    auto* probe = child->AddComponent<Probe>();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The component can be found before it has woken, provided that inactive objects are asked
    // for.
    EXPECT_EQ(parent->GetComponentInChildren<Probe>(true), probe);
    EXPECT_EQ(parent->GetComponentInChildren<Probe>(false), nullptr);
    Frames(2);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"P.Awake", "P.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "P.OnDisable");
}

TEST_F(LifecycleTest, DuplicateRemovingItselfInAwakeGetsNoOtherHook) {
    GameObject::Create("dup")->AddComponent<SelfDestroying>();
    Frames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"S.Awake", "S.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedObjectsReadAsNoneAtOnce) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->GetTransform());
    Ref<GameObject> parentRef(parent);
    Ref<Probe> probeRef(child->AddComponent<Probe>());
    // Destroying the parent takes the child and its component along. References and name lookup
    // stop seeing them immediately, while the objects themselves leave the world during the next
    // frame.
    Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    Frames(1);
    EXPECT_EQ(engine().GetWorld().ObjectCount(), 0u);
    // A new object reusing the slot is not mistaken for the old one.
    GameObject::Create("fresh");
    EXPECT_FALSE(parentRef);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto* go = GameObject::Create("go");
    auto* probe = go->AddComponent<Probe>();
    Destroy(probe);
    // Lookup no longer returns the component right after Destroy, even though its OnDestroy is
    // still to come.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    Frames(1);
    EXPECT_EQ(g_calls.back(), "P.OnDestroy");
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    auto* a = GameObject::Create("a");
    a->GetTransform()->SetPosition({10, 0, 0});
    a->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* b = GameObject::Create("b");
    b->GetTransform()->SetPosition({10, 0, 5});
    b->GetTransform()->SetParent(a->GetTransform());
    Vector3 world = b->GetTransform()->Position();
    EXPECT_NEAR(world.z, 5, 1e-4f);
    // Yawed +90°, the parent's forward is world +X; the child sits 5 m to the parent's left.
    EXPECT_NEAR(b->GetTransform()->LocalPosition().x, -5, 1e-4f);
    // The parent moves by -10 in x without turning, so the child's world x goes from 10 to 0 and
    // its z stays 5.
    a->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(b->GetTransform()->Position().x, 0, 1e-4f);
    EXPECT_NEAR(b->GetTransform()->Position().z, 5, 1e-4f);
    EXPECT_EQ(a->GetTransform()->Find("b"), b->GetTransform());
}
