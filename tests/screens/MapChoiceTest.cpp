/*
 * Builds a map screen from a small catalogue and checks the tiles it makes and the events raised
 * around choosing a map. The fixture subscribes to four static events and copies what they deliver
 * into its own fields, which the tests read after stepping frames. MakeScreen gives the scene
 * loader and the screen the same catalogue, and tiles then appear over the following frames, so a
 * test must step frames before it reads them. The events are not tied to one screen, so handlers
 * are keyed by the fixture and removed in TearDown. A test that needs a second screen destroys the
 * first screen and its loader beforehand.
 */
#include <gtest/gtest.h>

#include "content/WidgetContent.h"
#include "core/SceneLoadManager.h"
#include "engine/ui/RectTransform.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/ChooseMapButtonListener.h"
#include "screens/MainMenuButtonListener.h"
#include "support/EngineFixture.h"
#include "support/MenuHarness.h"
#include "widgets/NimbrelMapRectangle.h"
#include "widgets/NimbrelNavigationElement.h"

namespace nimbrel::testing {
namespace {

using S = MenuUIState;
constexpr const char* TILE_TEMPLATE = "Map Choice Test Tile";

Map MakeMap(const std::string& name, bool hidden = false) {
    Map map;
    map.BuildSceneName = name;
    map.IsHidden = hidden;
    return map;
}

class MapChoiceTest : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first and its tear-down last, so the subscriptions below exist only
        // within the base fixture's span.
        EngineTest::SetUp();
        Templates::RegisterWith<RectTransform>(
            TILE_TEMPLATE, [](GameObject& root) { WidgetContent::BuildMapRectangle(root); });
        ChooseMapButtonController::OnMapRectanglesCreated.Add(
            this, [this] { createdAt.push_back(Time::FrameCount()); });
        ChooseMapButtonController::OnMapNavElementsInstantiated.Add(
            this, [this](NimbrelNavigationElement* first, int count) {
                firstNode = first;
                tileCount = count;
            });
        // This handler and the training one append to the same list, so a test can check the order
        // of the two events as well as their arrival.
        ChooseMapButtonListener::OnMapChosen.Add(
            this, [this](const Map& map) { chosen.push_back(map.BuildSceneName); });
        ChooseMapButtonListener::OnTrainingMapChosen.Add(this, [this] { chosen.push_back("training"); });
    }
    void TearDown() override {
        ChooseMapButtonController::OnMapRectanglesCreated.Remove(this);
        ChooseMapButtonController::OnMapNavElementsInstantiated.Remove(this);
        ChooseMapButtonListener::OnMapChosen.Remove(this);
        ChooseMapButtonListener::OnTrainingMapChosen.Remove(this);
        EngineTest::TearDown();
    }
    // The map screen's object with both components; the scene loader holds the same catalogue.
    ChooseMapButtonController* MakeScreen(const std::vector<Map>& maps) {
        Maps catalogue;
        catalogue.Data = maps;
        GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>()->SetMaps(catalogue);
        // The scope stays open until the function returns, so the tile template, the parent and
        // the maps are all set before it closes.
        ConstructionScope scope;
        GameObject* screen = GameObject::CreateWith<RectTransform>("Map Screen");
        auto* controller = screen->AddComponent<ChooseMapButtonController>();
        controller->SetPrefabNimbrelMapRectangle(TILE_TEMPLATE);
        controller->SetTransformRectanglesParent(screen->GetTransform());
        controller->SetMaps(catalogue);
        screen->AddComponent<ChooseMapButtonListener>();
        return controller;
    }
    static NimbrelNavigationElement* Node(const ChooseMapButtonController::MapButtonEntry& entry) {
        return entry.first->GetComponent<NimbrelNavigationElement>();
    }

    // A list rather than a single number, so that a second announcement for the same screen shows
    // up as a wrong size.
    std::vector<long long> createdAt;
    NimbrelNavigationElement* firstNode = nullptr;
    // Starts at -1 to tell "never announced" from an announcement of 0 tiles, a case in which
    // firstNode is null too.
    int tileCount = -1;
    std::vector<std::string> chosen;
};

TEST_F(MapChoiceTest, VisibleMapsGetOneTileAFrameInCatalogueOrderAndAreLinked) {
    struct Case {
        const char* name;
        std::vector<Map> maps;
        std::vector<std::string> tiles;
    };
    // A hidden map gets no tile and also costs no frame: A, H, B, C must give A, B and C on three
    // consecutive frames.
    const Case cases[] = {
        {"one", {MakeMap("A")}, {"A"}},
        {"three with hidden ones between",
         {MakeMap("A"), MakeMap("H", true), MakeMap("B"), MakeMap("C")},
         {"A", "B", "C"}},
        {"none visible", {MakeMap("H", true)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the cases, so the frames recorded for the previous screen have to
        // go first.
        createdAt.clear();
        ChooseMapButtonController* controller = MakeScreen(c.maps);
        Frames(1);  // the controller starts
        const long long start = Time::FrameCount();
        for (size_t i = 0; i < c.tiles.size(); ++i) {
            Frames(1);
            EXPECT_EQ(controller->MapButtonData().size(), i + 1) << "one tile per frame";
        }
        // Extra frames leave room for a surplus tile or a second announcement to appear before the
        // totals are checked.
        Frames(3);
        ASSERT_EQ(createdAt.size(), 1u);
        // With three tiles the difference is 3. With no visible map it is 0, so the event must
        // come in the very frame in which the controller starts.
        EXPECT_EQ(createdAt[0] - start, static_cast<long long>(c.tiles.size()))
            << "in the frame of the last tile";
        EXPECT_FALSE(controller->IsBuilding());
        const auto& data = controller->MapButtonData();
        std::vector<std::string> names;
        for (const auto& entry : data) names.push_back(entry.second.BuildSceneName);
        EXPECT_EQ(names, c.tiles);
        EXPECT_EQ(tileCount, static_cast<int>(c.tiles.size()));
        EXPECT_EQ(firstNode, data.empty() ? nullptr : Node(data[0]));
        for (size_t i = 0; i < data.size(); ++i) {
            // The row does not wrap round: for A, B, C the middle tile links to both neighbours,
            // while A has no Left and C has no Right.
            EXPECT_EQ(Node(data[i])->Left.Get(), i > 0 ? Node(data[i - 1]) : nullptr) << i;
            EXPECT_EQ(Node(data[i])->Right.Get(), i + 1 < data.size() ? Node(data[i + 1]) : nullptr) << i;
        }
        // Destroyed at once, so that the next case starts without the old screen and Instance()
        // finds the new loader.
        DestroyImmediate(controller->GetGameObject());
        DestroyImmediate(SceneLoadManager::Instance()->GetGameObject());
    }
}

TEST_F(MapChoiceTest, TrainingFliesTheStadiumEvenWhenHiddenAndNothingWithoutIt) {
    MenuHarness harness({S::MAIN_MENU_SCREEN, S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN});
    ChooseMapButtonController* controller = MakeScreen({MakeMap("Quarry"), MakeMap("Stadium", true)});
    Frames(3);
    MainMenuButtonListener::OnTrainingClicked.Invoke();
    // The map itself is announced first and the training event second. Stadium is found in the
    // catalogue although it is hidden and has no tile, which is why only Quarry is counted below.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Stadium", "training"}));
    EXPECT_EQ(controller->MapButtonData().size(), 1u);

    // A disabled screen hears nothing, not even the training request.
    chosen.clear();
    controller->GetGameObject()->SetActive(false);
    MainMenuButtonListener::OnTrainingClicked.Invoke();
    EXPECT_TRUE(chosen.empty());
    DestroyImmediate(controller->GetGameObject());
    DestroyImmediate(SceneLoadManager::Instance()->GetGameObject());

    MakeScreen({MakeMap("Quarry"), MakeMap("stadium")});
    Frames(3);
    // The list is still empty from the disabled screen, so neither a map nor "training" may be
    // added when only "stadium" in lower case exists.
    MainMenuButtonListener::OnTrainingClicked.Invoke();
    EXPECT_TRUE(chosen.empty()) << "the name must match exactly";
}

TEST_F(MapChoiceTest, TileClickAnnouncesTheMapBeforeTheStateChangeEvenWhenTheChangeIsRefused) {
    MenuHarness harness({S::MAIN_MENU_SCREEN, S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN});
    ChooseMapButtonController* controller = MakeScreen({MakeMap("A"), MakeMap("B")});
    // One frame starts the controller and two more make the tiles, so entry 1 exists when it is
    // clicked below.
    Frames(3);
    harness.Manager->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    // Waiting lets the fade finish; a state change asked for during a fade would be refused.
    Frames(30);
    harness.Manager->ChangeMenuUIState(S::CHOOSE_SCENE_SCREEN);
    Frames(30);
    // A second handler under the same owner needs its own key, here 1. It records the state at the
    // moment of the announcement: CHOOSE_SCENE_SCREEN after "B" shows that the screen had not
    // changed yet.
    ChooseMapButtonListener::OnMapChosen.Add(
        this, [&](const Map&) { chosen.push_back(MenuUIStateName(harness.Manager->CurrentMenuUIState())); },
        1);
    controller->MapButtonData()[1].first->Click();
    Frames(20);
    EXPECT_EQ(chosen, (std::vector<std::string>{"B", "CHOOSE_SCENE_SCREEN"}));
    EXPECT_EQ(harness.Manager->CurrentMenuUIState(), S::CHOOSE_TRACK_SCREEN);

    // During a fade the change is refused, but the map has been announced.
    chosen.clear();
    harness.Manager->ChangeMenuUIState(S::CHOOSE_SCENE_SCREEN);
    Frames(30);
    harness.Manager->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    // Raising the event directly skips the click animation, so the choice falls in the same frame
    // as the change just started. The current state already reads MAIN_MENU_SCREEN, and it must
    // stay so because the move to the track screen is refused.
    controller->MapButtonData()[0].first->OnClickAnimated.Invoke(controller->MapButtonData()[0].first.Get());
    EXPECT_EQ(chosen, (std::vector<std::string>{"A", "MAIN_MENU_SCREEN"}));
    EXPECT_EQ(harness.Manager->CurrentMenuUIState(), S::MAIN_MENU_SCREEN);
    // This handler refers to the local harness, so it has to go before the harness does; TearDown
    // removes only the handler added without a key.
    ChooseMapButtonListener::OnMapChosen.Remove(this, 1);
}

}  // namespace
}  // namespace nimbrel::testing
