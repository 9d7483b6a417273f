/*
 * Checks the track-choice screen against real files in a temporary folder: a pool of hidden
 * buttons is built over several frames, and choosing a map then fills the first of them with the
 * track files found for it. The fixture records what the screen sends out through its static
 * events, such as the end of the pool build, the first navigation element and the selected path.
 * Tests build the pool before they choose a map, then read the buttons, texts and links straight
 * from the screen. Map choices arrive as events too, so no map screen is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "content/WidgetContent.h"
#include "core/NimbrelPaths.h"
#include "engine/io/AppPaths.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/ChooseMapButtonListener.h"
#include "screens/ChooseTrackButtonListener.h"
#include "screens/TrackButton.h"
#include "support/EngineFixture.h"
#include "support/MenuHarness.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelNavigationElement.h"

namespace nimbrel::testing {
namespace {

namespace fs = std::filesystem;
using S = MenuUIState;
using Listener = ChooseTrackButtonListener;
constexpr const char* BUTTON_TEMPLATE = "Track Choice Test Button";

class TrackChoiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A random folder per test keeps runs that overlap from seeing each other's files.
        std::random_device rd;
        root = fs::temp_directory_path() / ("nimbrel-tracks-" + std::to_string(rd()));
        fs::create_directories(root / "files");
        SetPersistentDataPathOverride((root / "files").string());
        Templates::RegisterWith<RectTransform>(BUTTON_TEMPLATE, [](GameObject& go) {
            go.GetTransformAs<RectTransform>()->SetSizeDelta({900, 84});
            WidgetContent::BuildButton(go, WidgetContent::ButtonKind::DESKTOP);
        });
        // The handlers are added before the screen exists, so nothing it sends while starting is
        // missed. They are keyed by this, since the events are static and TearDown has to take
        // them off again.
        Listener::OnTrackButtonsCreated.Add(this, [this] { poolDoneAt = Time::FrameCount(); });
        Listener::OnTrackSelected.Add(this, [this](const std::string& path) { selected.push_back(path); });
        Listener::OnTrackNavElementsInstantiated.Add(
            this, [this](NimbrelNavigationElement* node) { navFirst = node; });
        // Shares the list with the track paths, so one comparison also shows that no track was
        // sent.
        Listener::OnTrainingTrackSelected.Add(this, [this] { selected.push_back("training"); });

        ConstructionScope scope;
        GameObject* screen = GameObject::CreateWith<RectTransform>("Track Screen");
        listener = screen->AddComponent<Listener>();
        listener->SetPrefabNimbrelButtonLong(BUTTON_TEMPLATE);
        listener->SetTransformButtonsParent(screen->GetTransform());
        auto text = [&](const char* name) {
            return GameObject::CreateWith<RectTransform>(name, screen->GetTransform())->AddComponent<Text>();
        };
        picture =
            GameObject::CreateWith<RectTransform>("Picture", screen->GetTransform())->AddComponent<Image>();
        title = text("Title");
        bestTime = text("Best");
        length = text("Length");
        listener->SetMapParts(picture, title);
        listener->SetTrackInfoTexts(bestTime, length);
    }
    void TearDown() override {
        Listener::OnTrackButtonsCreated.Remove(this);
        Listener::OnTrackSelected.Remove(this);
        Listener::OnTrackNavElementsInstantiated.Remove(this);
        Listener::OnTrainingTrackSelected.Remove(this);
        EngineTest::TearDown();
        SetPersistentDataPathOverride("");
        // The folder is deleted after the engine is down; the error_code form reports a failure
        // without throwing, so a file still in use cannot break the teardown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // The event starts the build, which adds one button a frame; the loop allows two frames more
    // than the pool needs, then fails instead of hanging.
    void BuildPool() {
        ChooseMapButtonController::OnMapRectanglesCreated.Invoke();
        for (int i = 0; i < Listener::POOL_COUNT + 2 && listener->IsBuildingPool(); ++i) Frames(1);
        ASSERT_FALSE(listener->IsBuildingPool());
    }
    static void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the screen reads it.
        std::ofstream(path) << text;
    }
    std::string TrackFile(const std::string& map, const std::string& fileName) const {
        // The name is appended directly, so the folder path has to end with its separator.
        return NimbrelPaths::GetRaceGatesFolderForMap(map) + fileName;
    }
    // Plays the part of the map screen. A new sprite is made each time and kept, so that a test
    // can tell by its pointer whether the picture changed to this map's.
    void Choose(const std::string& mapName) {
        Map map;
        map.BuildSceneName = mapName;
        map.MapSprite = std::make_shared<Sprite>();
        chosenSprite = map.MapSprite;
        ChooseMapButtonListener::OnMapChosen.Invoke(map);
    }
    std::vector<NimbrelButton*> Shown() const {
        std::vector<NimbrelButton*> shown;
        for (const Ref<NimbrelButton>& b : listener->TrackButtons())
            if (b && b->GetGameObject()->ActiveSelf()) shown.push_back(b.Get());
        return shown;
    }
    static NimbrelNavigationElement* Node(NimbrelButton* b) {
        return b->GetComponent<NimbrelNavigationElement>();
    }
    static TrackButton* Entry(NimbrelButton* b) { return b->GetComponent<TrackButton>(); }

    fs::path root;
    Listener* listener = nullptr;
    Image* picture = nullptr;
    Text* title = nullptr;
    Text* bestTime = nullptr;
    Text* length = nullptr;
    std::shared_ptr<Sprite> chosenSprite;
    long long poolDoneAt = -1;
    std::vector<std::string> selected;
    NimbrelNavigationElement* navFirst = nullptr;
};

TEST_F(TrackChoiceTest, PoolOfTwentyHiddenButtonsOnePerFrame) {
    const long long start = Time::FrameCount();
    BuildPool();
    EXPECT_EQ(poolDoneAt - start, Listener::POOL_COUNT) << "announced in the frame of the twentieth";
    for (const Ref<NimbrelButton>& b : listener->TrackButtons()) {
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
        EXPECT_NE(Entry(b.Get()), nullptr);
    }
    LogCapture log;
    // No frame passes between the two requests, and the pool already exists; such repeats have to
    // be logged.
    ChooseMapButtonController::OnMapRectanglesCreated.Invoke();
    ChooseMapButtonController::OnMapRectanglesCreated.Invoke();
    EXPECT_TRUE(log.Contains("This should not have happened!!"));
}

TEST_F(TrackChoiceTest, FillShowsOneLinkedButtonPerFileInSortedOrderUpToTwenty) {
    BuildPool();
    // None, one, a short chain, a full pool and five files too many. Each count gets its own map
    // folder, so the files of one case do not add to the next.
    for (int count : {0, 1, 3, 20, 25}) {
        SCOPED_TRACE(count);
        const std::string map = "Map" + std::to_string(count);
        for (int i = 0; i < count; ++i) Write(TrackFile(map, "Track " + std::to_string(i) + ".json"), "{}");
        navFirst = nullptr;
        Choose(map);

        const std::vector<NimbrelButton*> shown = Shown();
        ASSERT_EQ(static_cast<int>(shown.size()), std::min(count, Listener::POOL_COUNT));
        EXPECT_EQ(navFirst, Node(listener->TrackButtons()[0].Get())) << "named even when nothing is shown";
        EXPECT_EQ(title->GetText(), map);
        EXPECT_EQ(picture->GetSprite(), chosenSprite);
        std::vector<std::string> sorted = listener->TracksForPickedMap();
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], listener->TrackButtons()[i].Get()) << "the first buttons of the pool";
            // The links form a chain that does not wrap: the first button has no Up and the last
            // shown one no Down, so navigation does not lead to a hidden button.
            EXPECT_EQ(Node(shown[i])->Up.Get(), i > 0 ? Node(shown[i - 1]) : nullptr) << i;
            EXPECT_EQ(Node(shown[i])->Down.Get(), i + 1 < shown.size() ? Node(shown[i + 1]) : nullptr) << i;
            EXPECT_EQ(shown[i]->GetGameObject()->Tag(), Listener::TRACK_BUTTON_TAG);
            std::string scene, track;
            NimbrelPaths::GetSceneAndTrackFromFilePath(sorted[i], scene, track);
            EXPECT_EQ(shown[i]->Text()->GetText(), track);
        }
        if (count == 25) {
            // Digits compare as characters, so "Track 10" follows "Track 1".
            EXPECT_EQ(shown[2]->Text()->GetText(), "Track 10");
        }

        // The random choice picks only among the shown tracks.
        selected.clear();
        // With 25 files the last five have no button and must not be picked. An even choice over
        // all 25 would miss them 40 times in a row with a chance of 0.8^40, about 0.013 %, so 40
        // draws are enough to show it.
        for (int i = 0; i < 40; ++i) listener->OnRandomMapChosen();
        EXPECT_EQ(selected.size(), count ? 40u : 0u);
        for (const std::string& path : selected) {
            auto it = std::find(sorted.begin(), sorted.end(), path);
            ASSERT_NE(it, sorted.end());
            EXPECT_LT(it - sorted.begin(), Listener::POOL_COUNT);
        }
    }
}

// Listed as a person reads names: case aside, names equal but for case by their raw bytes, digits as
// characters.
TEST_F(TrackChoiceTest, TracksAreListedCaseInsensitivelyInThePilotsOrder) {
    BuildPool();
    // Alpha comes before alpha, equal but for case, because A is 65 and a is 97. Track 10 comes
    // before track 2, because case is ignored first and then 1 is less than 2.
    const std::vector<std::string> expected = {"Alpha", "alpha", "bravo", "Charlie", "Track 10", "track 2"};
    for (const char* name : {"track 2", "Charlie", "alpha", "Track 10", "bravo", "Alpha"})
        Write(TrackFile("Mixed", std::string(name) + ".json"), "{}");
    Choose("Mixed");
    const std::vector<NimbrelButton*> shown = Shown();
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i]->Text()->GetText(), expected[i]) << i;
        EXPECT_EQ(listener->TracksForPickedMap()[i], TrackFile("Mixed", expected[i] + ".json")) << i;
    }
}

TEST_F(TrackChoiceTest, HoverShowsLengthAndBestTimeOrNotAvailable) {
    BuildPool();
    Write(TrackFile("Forest", "A Loop.json"), R"({"Length": 412.6})");
    Write(TrackFile("Forest", "B Sprint.json"), R"({"Length": 250})");
    Write(TrackFile("Forest", "C Broken.json"), "not json");
    Write(TrackFile("Forest", "D Odd.json"), R"({"Length": 99.4})");
    Write(NimbrelPaths::GetHighscoreFileForMapAndTrack("Forest", "A Loop"),
          R"({"TrackTimes": [41.5, 45.25]})");
    Write(NimbrelPaths::GetHighscoreFileForMapAndTrack("Forest", "D Odd"), "garbage");
    Choose("Forest");
    std::vector<NimbrelButton*> shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[2]->Text()->GetText(), "C Broken") << "an unreadable track keeps its button";

    struct Case {
        int button;
        const char* length;
        const char* best;
    };
    // 412.6 rounds up to 413 and 99.4 down to 99. Each value fails on its own: the fourth track
    // has a readable length but a broken times file, so only its best time is n/a.
    const Case cases[] = {{0, "413", "41.50"}, {1, "250", "n/a"}, {2, "n/a", "n/a"}, {3, "99", "n/a"}};
    Frames(2);  // the buttons start and hook their events
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        shown[c.button]->HoverBegin();
        EXPECT_EQ(length->GetText(), c.length);
        EXPECT_EQ(bestTime->GetText(), c.best);
        shown[c.button]->HoverEnd();
        EXPECT_EQ(length->GetText(), "n/a");
        EXPECT_EQ(bestTime->GetText(), "n/a");
    }

    // Choosing the unreadable one passes its path on like any other.
    shown[2]->Click();
    // The click is passed on once the button's animation is over, so it needs some frames.
    Frames(20);
    EXPECT_EQ(selected, (std::vector<std::string>{TrackFile("Forest", "C Broken.json")}));
}

TEST_F(TrackChoiceTest, MissingFolderListsNothingAndANewMapShowsOnlyItsTracks) {
    BuildPool();
    Write(TrackFile("Big", "One.json"), "{}");
    Write(TrackFile("Big", "Two.json"), "{}");
    Write(TrackFile("Big", "Three.json"), "{}");
    fs::create_directories(NimbrelPaths::GetRaceGatesFolderForMap("Big") + "Sub Folder");
    Choose("Big");
    EXPECT_EQ(Shown().size(), 3u) << "sub-folders are not tracks";
    LogCapture log;
    Choose("Nowhere");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(title->GetText(), "Nowhere");
    // A map without a folder is an ordinary case, not an error.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);

    Write(TrackFile("Small", "Only.json"), "{}");
    // Three buttons are shown first and one after; buttons and links left over from the larger map
    // would show up in the checks below.
    Choose("Big");
    Choose("Small");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Node(Shown()[0])->Up.Get(), nullptr);
    EXPECT_EQ(Node(Shown()[0])->Down.Get(), nullptr);
}

TEST_F(TrackChoiceTest, LeavingTheScreenHidesEveryButtonAndAHiddenButtonChoosesNothing) {
    MenuHarness harness({S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN, S::LOADING_SCENE_SCREEN});
    BuildPool();
    Write(TrackFile("Forest", "A.json"), "{}");
    Write(TrackFile("Forest", "B.json"), "{}");
    harness.Manager->ChangeMenuUIState(S::CHOOSE_TRACK_SCREEN);
    Choose("Forest");
    Frames(30);
    ASSERT_EQ(Shown().size(), 2u);
    // Fetched while the button is shown, because Shown is empty once the screen has been left.
    NimbrelButton* first = Shown()[0];
    harness.Manager->ChangeMenuUIState(S::LOADING_SCENE_SCREEN);
    EXPECT_TRUE(Shown().empty());

    // Raised by hand, like a click whose animation ends after the screen has already changed.
    first->OnClickAnimated.Invoke(first);
    EXPECT_TRUE(selected.empty());
    ChooseMapButtonListener::OnTrainingMapChosen.Invoke();
    EXPECT_EQ(selected, (std::vector<std::string>{"training"}));
}

}  // namespace
}  // namespace nimbrel::testing
