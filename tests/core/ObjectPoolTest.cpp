/*
 * Tests a pool that builds copies of a registered template under a parent, hands them out active
 * and takes them back inactive. Free copies form a queue, so the one free the longest leaves
 * first, and an empty queue makes the pool build another copy. Init has to come before the first
 * GetObject and takes effect once; the misuse tried here is logged as an error and changes
 * nothing.
 */
#include "core/ObjectPool.h"

#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using nimbrel::testing::EngineTest;
using nimbrel::testing::LogCapture;

namespace {

class PooledThing : public Component {
public:
    static inline int Enables = 0;
    void OnEnable() override { ++Enables; }
};

class ObjectPoolTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Init finds the template by this name, and the copies carry it as their object name too.
        Templates::Register("PooledThing", [](GameObject& root) { root.AddComponent<PooledThing>(); });
        PooledThing::Enables = 0;
        _parent = GameObject::Create("PoolParent");
    }
    Transform* Parent() const { return _parent->GetTransform(); }

    GameObject* _parent = nullptr;
};

}  // namespace

TEST_F(ObjectPoolTest, CopiesWaitInactiveUnderTheParentAndComeOutOldestFirst) {
    ObjectPool pool;
    pool.Init("PooledThing", Parent(), 2);
    ASSERT_EQ(Parent()->ChildCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Parent()->GetChild(i)->GetGameObject()->ActiveSelf());
    GameObject* first = Parent()->GetChild(0)->GetGameObject();
    GameObject* second = Parent()->GetChild(1)->GetGameObject();

    GameObject* a = pool.GetObject();
    EXPECT_EQ(a, first);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Name(), "PooledThing");
    pool.ReleaseObject(a);
    // The copy released last waits behind the one that has been free longer.
    EXPECT_EQ(pool.GetObject(), second);
    // Releasing a turned the queue from second alone into second, first; this call takes the last
    // free copy.
    EXPECT_EQ(pool.GetObject(), first);
    // Empty: one new copy, and the pool keeps every copy it ever made.
    GameObject* grown = pool.GetObject();
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, first);
    EXPECT_NE(grown, second);
    EXPECT_EQ(pool.TakenCount(), 3);
    EXPECT_EQ(Parent()->ChildCount(), 3);
}

TEST_F(ObjectPoolTest, AnEmptyPoolMakesItsFirstCopyOnDemand) {
    ObjectPool pool;
    pool.Init("PooledThing", Parent(), 0);
    EXPECT_EQ(Parent()->ChildCount(), 0);
    GameObject* copy = pool.GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->GetTransform()->Parent(), Parent());
}

TEST_F(ObjectPoolTest, ReleasingTwiceOrSomethingForeignChangesNothingSilently) {
    ObjectPool pool;
    pool.Init("PooledThing", Parent(), 1);
    GameObject* copy = pool.GetObject();
    GameObject* stranger = GameObject::Create("stranger");
    LogCapture log;
    pool.ReleaseObject(copy);
    // The second release must not queue the copy again, or two later callers would receive the
    // same object.
    pool.ReleaseObject(copy);
    pool.ReleaseObject(stranger);
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_EQ(stranger->GetTransform()->Parent(), nullptr);
}

TEST_F(ObjectPoolTest, MisuseIsLoggedAndLeavesThePoolAsItWas) {
    ObjectPool pool;
    LogCapture log;
    EXPECT_EQ(pool.GetObject(), nullptr);  // before Init
    pool.Init("PooledThing", Parent(), 1);
    pool.Init("PooledThing", Parent(), 5);
    pool.ReleaseObject(nullptr);
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_EQ(Parent()->ChildCount(), 1);
    EXPECT_TRUE(log.Contains("ObjectPool :: Init :: ObjectPool already initialized!"));
    EXPECT_TRUE(log.Contains("ObjectPool :: ReleaseObject :: Null object can't be released!"));
    // The three errors are the early GetObject, the second Init and the null release.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 3);
}

TEST_F(ObjectPoolTest, PlacedCopiesKeepTheirWorldPoseAcrossParents) {
    // Pool parent and holder both sit away from the origin and the holder is turned by 90 degrees,
    // so a pose written as local values would miss the expected world pose.
    Parent()->SetPosition({10, 0, 0});
    GameObject* holder = GameObject::Create("holder");
    holder->GetTransform()->SetPosition({0, 5, 0});
    holder->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    ObjectPool pool;
    pool.Init("PooledThing", Parent(), 1);

    const Vector3 position(1, 2, 3);
    const Quaternion rotation = Quaternion::Euler(10, 20, 30);
    GameObject* copy = pool.GetObject(position, rotation, holder->GetTransform());
    ASSERT_NE(copy, nullptr);
    Transform* t = copy->GetTransform();
    EXPECT_EQ(t->Parent(), holder->GetTransform());
    EXPECT_LT(Vector3::Distance(t->Position(), position), 1e-4f);
    EXPECT_LT(Quaternion::Angle(t->Rotation(), rotation), 0.01f);

    pool.ReleaseObject(copy);
    EXPECT_EQ(t->Parent(), Parent());
    EXPECT_FALSE(copy->ActiveSelf());
    // Going back under the pool parent changes the local values, not the place in the world.
    EXPECT_LT(Vector3::Distance(t->Position(), position), 1e-4f);
}

TEST_F(ObjectPoolTest, CopiesDestroyedWithTheirParentAreReplaced) {
    GameObject* mapParent = GameObject::Create("MapScene");
    ObjectPool pool;
    pool.Init("PooledThing", mapParent->GetTransform(), 2);
    // Both free copies go with their parent, and the frame lets the destruction take effect. The
    // pool must then not hand out a dead copy but build a live one, without the parent it was
    // given.
    Destroy(mapParent);
    Frames(1);
    GameObject* copy = pool.GetObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsAlive());
    EXPECT_TRUE(copy->ActiveInHierarchy());
}
