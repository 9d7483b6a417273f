/*
 * Checks that a Singleton component settles on one instance, whichever way it is created, read and
 * destroyed. TestManager counts its Initialize() and Cleanup() calls, so a test can tell one
 * set-up from a repeated one even when the pointers look right. Scene loads and destruction take
 * effect over a frame, which is why Frames(1) stands between such an action and the check that
 * depends on it.
 */
#include "support/EngineFixture.h"

#include "core/Singleton.h"

using namespace nimbrel;
using nimbrel::testing::EngineTest;

namespace {
class TestManager : public Singleton<TestManager> {
public:
    // Static, so the counts outlast the instances they describe.
    static inline int Initializations = 0;
    static inline int Cleanups = 0;
    std::string Label;

protected:
    void Initialize() override {
        Singleton::Initialize();
        ++Initializations;
    }
    void Cleanup() override { ++Cleanups; }
};

// Reads the manager during its own creation, before the manager's creation hook has run.
class EarlyReader : public Component {
public:
    TestManager* Seen = nullptr;
    void Awake() override { Seen = TestManager::Instance(); }
};

class SingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Statics live as long as the process, so counts from an earlier test would carry over
        // without this reset.
        TestManager::Initializations = 0;
        TestManager::Cleanups = 0;
    }
};
}  // namespace

TEST_F(SingletonTest, FirstInstanceWinsAndDuplicateLosesOnlyItsComponent) {
    auto* first = GameObject::Create("first")->AddComponent<TestManager>();
    auto* dupObject = GameObject::Create("second");
    dupObject->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(dupObject->GetComponent<TestManager>(), nullptr);
    Frames(1);
    // After a full frame the duplicate's object is still there; only its component went.
    EXPECT_TRUE(Ref<GameObject>(dupObject));
    EXPECT_EQ(TestManager::Initializations, 1);
    // Survives scene changes.
    EXPECT_TRUE(first->GetGameObject()->GetScene()->IsPersistent());
}

TEST_F(SingletonTest, InstanceReadDuringAnotherCreationInitialisesOnce) {
    SceneManager::RegisterScene("Managers", [](Scene&) {
        // The reader is created before the manager, so its Awake() asks for an instance that has
        // not registered itself yet.
        GameObject::Create("reader")->AddComponent<EarlyReader>();
        GameObject::Create("manager")->AddComponent<TestManager>()->Label = "real";
    });
    SceneManager::LoadSceneAsync("Managers");
    Frames(1);
    auto* reader = FindObjectOfType<EarlyReader>();
    ASSERT_NE(reader->Seen, nullptr);
    EXPECT_EQ(reader->Seen->Label, "real");
    EXPECT_EQ(TestManager::Instance(), reader->Seen);
    EXPECT_EQ(TestManager::Initializations, 1);
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsItAndTheNextReadSearchesAgain) {
    auto* a = GameObject::Create("a");
    a->AddComponent<TestManager>();
    auto* b = GameObject::Create("b");
    // Deactivated before the component is added. In the other order the second manager would wake
    // while the first holds the place, and would be dropped as a duplicate.
    b->SetActive(false);
    auto* survivor = b->AddComponent<TestManager>();  // inactive: not created yet, so not a duplicate yet
    Destroy(a);
    Frames(1);
    EXPECT_EQ(TestManager::Cleanups, 1);
    EXPECT_EQ(TestManager::Instance(), survivor);  // the search includes inactive objects
    // One for the first manager and one for the survivor, which the read above initialised
    // although its object is inactive.
    EXPECT_EQ(TestManager::Initializations, 2);
    EXPECT_EQ(TestManager::Instance(), survivor);
}

TEST_F(SingletonTest, NoManagerAnywhereReadsAsNone) {
    EXPECT_EQ(TestManager::Instance(), nullptr);
}

// A read that found nothing is remembered; each way a manager can appear later still ends that.
TEST_F(SingletonTest, ManagerCreatedAfterAMissIsFound) {
    enum class Way { ACTIVE, INACTIVE_OBJECT, LOADED_SCENE, AFTER_DESTROYING_THE_FIRST };
    SceneManager::RegisterScene("LateManager", [](Scene&) {
        GameObject::Create("manager")->AddComponent<TestManager>()->Label = "late";
    });
    for (Way way : {Way::ACTIVE, Way::INACTIVE_OBJECT, Way::LOADED_SCENE, Way::AFTER_DESTROYING_THE_FIRST}) {
        SCOPED_TRACE(static_cast<int>(way));
        ASSERT_EQ(TestManager::Instance(), nullptr);
        // The first read searches and finds nothing; this one meets the remembered miss, the state
        // that each way below has to end.
        ASSERT_EQ(TestManager::Instance(), nullptr);
        TestManager* created = nullptr;
        switch (way) {
            case Way::ACTIVE:
                created = GameObject::Create("m")->AddComponent<TestManager>();
                break;
            case Way::INACTIVE_OBJECT: {
                GameObject* holder = GameObject::Create("m");
                holder->SetActive(false);
                created = holder->AddComponent<TestManager>();
                break;
            }
            case Way::LOADED_SCENE:
                SceneManager::LoadSceneAsync("LateManager");
                Frames(1);
                created = FindObjectOfType<TestManager>(true);
                ASSERT_NE(created, nullptr);
                break;
            case Way::AFTER_DESTROYING_THE_FIRST: {
                GameObject* first = GameObject::Create("first");
                first->AddComponent<TestManager>();
                ASSERT_NE(TestManager::Instance(), nullptr);
                Destroy(first);
                Frames(1);
                // Destroying the first manager leads back to a miss, so the one created next has
                // to end a miss that followed a hit.
                ASSERT_EQ(TestManager::Instance(), nullptr);
                created = GameObject::Create("m")->AddComponent<TestManager>();
                break;
            }
        }
        EXPECT_EQ(TestManager::Instance(), created);
        // Removes this round's manager, so the next round starts without an instance, as its first
        // assertion requires.
        Destroy(created->GetGameObject());
        Frames(1);
    }
}
