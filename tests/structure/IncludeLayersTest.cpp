// Includes point down the layers. Every folder under src/ has a rank; a file may include headers of its own
// folder and of lower ranks. An include that points up is allowed only when it is listed below with the
// reason the design needs it; such an edge goes through a manager's instance or one of its events, nothing
// more.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace nimbrel::testing {
namespace {

namespace fs = std::filesystem;

// Lowest first. The widgets sit below the controls because the calibration screen and the on-screen
// buttons are built from widgets; the drone sits above the controls because its receiver reads the sticks;
// the race needs the spawned drone; lessons fly races; screens show all of it; content wires the scenes.
const std::vector<std::string> LAYERS = {"engine", "core",     "widgets", "controls", "drone",
                                         "race",   "training", "screens", "content"};

struct AllowedEdge {
    std::string file;     // relative to src/
    std::string include;  // as written
    std::string reason;
};

const std::vector<AllowedEdge> ALLOWED_UPWARD = {
    {"core/CursorManager.cpp", "widgets/MessageWindowManager.h",
     "the pointer stays visible in flight while a message window is open: the cursor manager asks "
     "MessageWindowManager::Instance() and hears its OnMessageWindowClosed"},
    {"controls/JoystickManager.cpp", "drone/SpawnDroneManager.h",
     "every new drone gets its arm state from the arm switch: the stick pipeline hears "
     "SpawnDroneManager::OnDroneCreated"},
    {"training/TrainingBase.cpp", "screens/TrainingMenuView.h",
     "a lesson leaves its intro when the lesson panel's Proceed is pressed: it hears "
     "TrainingMenuView::OnProceedClicked"},
};

// Platform libraries are the engine's business; the system reaches them only through src/engine.
const std::vector<std::string> PLATFORM_HEADERS = {"SDL",      "bt",    "Bullet", "AL/",      "GLES",
                                                   "EGL",      "zip.h", "curl",   "nlohmann", "ft2",
                                                   "freetype", "stb",   "httplib"};

int RankOf(const std::string& folder) {
    auto it = std::find(LAYERS.begin(), LAYERS.end(), folder);
    return it == LAYERS.end() ? -1 : static_cast<int>(it - LAYERS.begin());
}

struct Include {
    std::string file;  // relative to src/
    std::string header;
    bool angled;
};

std::vector<Include> ReadIncludes(const fs::path& src) {
    static const std::regex LINE(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line))
            if (std::regex_search(line, match, LINE)) found.push_back({file, match[2], match[1] == "<"});
    }
    return found;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

class IncludeLayersTest : public ::testing::Test {
protected:
    const fs::path src = fs::path(NIMBREL_SOURCE_DIR) / "src";
    const std::vector<Include> includes = ReadIncludes(src);
};

TEST_F(IncludeLayersTest, EveryFolderOfTheSourceTreeHasALayer) {
    for (const auto& entry : fs::directory_iterator(src)) {
        if (!entry.is_directory()) continue;
        EXPECT_GE(RankOf(entry.path().filename().string()), 0)
            << "src/" << entry.path().filename().string() << " has no place in LAYERS";
    }
    EXPECT_GT(includes.size(), 100u) << "the source tree was not found at " << src;
}

TEST_F(IncludeLayersTest, IncludesPointDownTheLayers) {
    std::set<std::pair<std::string, std::string>> used;
    for (const Include& include : includes) {
        if (include.angled) continue;
        const std::string from = FolderOf(include.file), to = FolderOf(include.header);
        const int fromRank = RankOf(from), toRank = RankOf(to);
        if (fromRank < 0) continue;  // files directly in src/ anchor the library and include nothing of ours
        ASSERT_GE(toRank, 0) << include.file << " includes \"" << include.header
                             << "\", which is not under a folder of src/";
        if (toRank <= fromRank) continue;
        const bool allowed = std::any_of(
            ALLOWED_UPWARD.begin(), ALLOWED_UPWARD.end(),
            [&](const AllowedEdge& a) { return a.file == include.file && a.include == include.header; });
        EXPECT_TRUE(allowed) << include.file << " (" << from << ") includes \"" << include.header << "\" ("
                             << to << "), a higher layer";
        if (allowed) used.insert({include.file, include.header});
    }
    // An allowance nobody needs any more is taken off the list, so it cannot hide a new edge.
    for (const AllowedEdge& edge : ALLOWED_UPWARD)
        EXPECT_TRUE(used.count({edge.file, edge.include}))
            << edge.file << " no longer includes " << edge.include << ": remove it from ALLOWED_UPWARD";
}

TEST_F(IncludeLayersTest, OnlyTheEngineIncludesPlatformLibraries) {
    for (const Include& include : includes) {
        if (!include.angled || FolderOf(include.file) == "engine") continue;
        for (const std::string& platform : PLATFORM_HEADERS) {
            EXPECT_NE(include.header.rfind(platform, 0), 0u)
                << include.file << " includes <" << include.header
                << ">; only src/engine talks to the platform";
        }
    }
}

}  // namespace
}  // namespace nimbrel::testing
