/*
 * Exercises loading and unloading scenes, building objects from templates and searching for
 * components by type. Three small scenes are registered, each building one root with a labelled
 * marker, so a test can tell from names and labels where an object came from. Load and unload
 * requests take effect when a frame runs, so tests ask first, advance a frame and then look. New
 * objects go into the active scene unless they are moved to the persistent area.
 */
#include "support/EngineFixture.h"

#include "engine/scene/GameObject.h"
#include "support/AllocationCounter.h"

using namespace nimbrel;
using nimbrel::testing::EngineTest;

namespace {
class Marker : public Component {
public:
    std::string Label;
    bool AwakeSawSibling = false;
    // Runs when the component wakes, so the flag records whether a child object was already there
    // at that moment.
    void Awake() override { AwakeSawSibling = GetGameObject()->GetTransform()->ChildCount() > 0; }
};

class SceneTest : public EngineTest {
protected:
    // Runs once for the whole suite, so the tests share these registrations.
    static void SetUpTestSuite() {
        for (const char* name : {"A", "B", "C"}) {
            // The name is captured by value. It points to a string literal, which stays valid
            // after the loop has ended, when the builder is finally called.
            SceneManager::RegisterScene(name, [name](Scene&) {
                GameObject::Create(std::string("root-") + name)->AddComponent<Marker>()->Label = name;
            });
        }
        Templates::Register("Tile", [](GameObject& root) {
            // The marker's Awake must see the child added after it: the whole hierarchy exists first.
            root.AddComponent<Marker>();
            GameObject::Create("label", root.GetTransform());
        });
    }
    std::string ActiveName() {
        Scene* s = SceneManager::GetActiveScene();
        // An empty name stands for having no active scene.
        return s ? s->Name() : "";
    }
};
}  // namespace

TEST_F(SceneTest, LoadsTakeAFrameAndFinishWithProgressOne) {
    auto op = SceneManager::LoadSceneAsync("A", LoadSceneMode::ADDITIVE);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    // The request alone builds nothing; the scene's root appears with the next frame.
    EXPECT_EQ(GameObject::Find("root-A"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(GameObject::Find("root-A"), nullptr);
    EXPECT_EQ(ActiveName(), "A");
}

TEST_F(SceneTest, ActiveSceneFallsBackToTheLowestIndexLoadedScene) {
    SceneManager::LoadSceneAsync("A", LoadSceneMode::ADDITIVE);
    SceneManager::LoadSceneAsync("B", LoadSceneMode::ADDITIVE);
    SceneManager::LoadSceneAsync("C", LoadSceneMode::ADDITIVE);
    Frames(1);
    ASSERT_EQ(SceneManager::SceneCount(), 3);
    EXPECT_EQ(ActiveName(), "A");  // additive loads do not take over
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("C"));
    // Created while C is active, so it belongs to C and must vanish when that scene is unloaded.
    auto* made = GameObject::Create("made-in-C");
    EXPECT_EQ(made->GetScene()->Name(), "C");
    auto op = SceneManager::UnloadSceneAsync("C");
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(ActiveName(), "A");
    EXPECT_EQ(GameObject::Find("made-in-C"), nullptr);
    SceneManager::UnloadSceneAsync("A");
    Frames(1);
    // With A gone as well, B has the lowest index of what remains.
    EXPECT_EQ(ActiveName(), "B");
}

TEST_F(SceneTest, SingleLoadReplacesScenesButNotThePersistentArea) {
    SceneManager::LoadSceneAsync("A", LoadSceneMode::ADDITIVE);
    Frames(1);
    auto* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Marker>()->Label = "persistent";
    // Takes the object out of scene A, which the single load below removes together with its
    // contents.
    SceneManager::DontDestroyOnLoad(keeper);
    SceneManager::LoadSceneAsync("B", LoadSceneMode::SINGLE);
    Frames(1);
    // The persistent area is not counted as a scene.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(ActiveName(), "B");
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    // Loaded scenes are searched first, the persistent area last.
    auto markers = FindObjectsOfType<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->Label, "B");
    EXPECT_EQ(markers[1]->Label, "persistent");
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    nimbrel::testing::LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // A is registered but not loaded in this test, so there is nothing to unload and the request
    // is refused.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("A"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);
}

TEST_F(SceneTest, InstantiateBuildsTheWholeTemplateBeforeAwake) {
    auto* parent = GameObject::Create("parent");
    GameObject* tile = Instantiate("Tile", parent->GetTransform());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Name(), "Tile");
    EXPECT_EQ(tile->GetTransform()->Parent(), parent->GetTransform());
    // The template adds the marker before the child, so this holds only if Awake waits until the
    // builder has finished.
    EXPECT_TRUE(tile->GetComponent<Marker>()->AwakeSawSibling);
    EXPECT_EQ(Instantiate("NoSuchTemplate"), nullptr);
}

namespace {
// Adds nothing; its type alone shows which transform the root was given.
class TaggedTransform : public Transform {};
}  // namespace

TEST_F(SceneTest, TemplatesMayGiveTheirRootATransformSubclass) {
    Templates::RegisterWith<TaggedTransform>("Panel", [](GameObject& root) { root.AddComponent<Marker>(); });
    GameObject* panel = Instantiate("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetTransformAs<TaggedTransform>(), nullptr);
    EXPECT_NE(panel->GetComponent<Marker>(), nullptr);
}

namespace {
// Never added to an object here, so a search for it has to go through everything and come back
// empty.
class Absent : public Component {};
}  // namespace

TEST_F(SceneTest, FindObjectOfTypeAgreesWithTheListAndAllocatesNothing) {
    SceneManager::LoadSceneAsync("A", LoadSceneMode::ADDITIVE);
    SceneManager::LoadSceneAsync("B", LoadSceneMode::ADDITIVE);
    Frames(2);
    // Inactive and nested markers are mixed with those of the two scenes, so the single search and
    // the list must treat both cases alike to agree on the first hit.
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Marker>()->Label = "hidden";
    hidden->SetActive(false);
    GameObject* nested = GameObject::Create("parent");
    GameObject::Create("child", nested->GetTransform())->AddComponent<Marker>()->Label = "nested";
    SceneManager::DontDestroyOnLoad(GameObject::Create("kept"));

    for (bool includeInactive : {false, true}) {
        auto all = FindObjectsOfType<Marker>(includeInactive);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(FindObjectOfType<Marker>(includeInactive), all.front());
    }
    // Once active, this marker also takes part in the default search, and the two functions must
    // still agree.
    hidden->SetActive(true);
    EXPECT_EQ(FindObjectOfType<Marker>(), FindObjectsOfType<Marker>().front());

    // A manager that is missing is looked for again every frame.
    nimbrel::testing::AllocationScope allocations;
    EXPECT_EQ(FindObjectOfType<Absent>(true), nullptr);
    EXPECT_NE(FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(allocations.Count(), 0);
}
