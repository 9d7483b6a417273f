/*
 * Checks PID gains as values, as JSON and as files on disk. A PIDSettingsJSON record is filled
 * from text or through ReadFile, and a PIDSettingsProfile takes its gains from such a record and
 * can export them to a new file that ReadFile accepts. Members absent from the text fall back to
 * defaults, including limits of -500 to 500. The tests that write files work in a folder of their
 * own, emptied first.
 */
#include "drone/profiles/PIDSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/LogCapture.h"

namespace nimbrel {
namespace {

namespace fs = std::filesystem;

// Deletes what an earlier run left before creating the folder, so a stale file can't make a
// missing one readable or take an export's name. Each caller needs its own name, since a shared
// one would be wiped.
fs::path Folder(const std::string& name) {
    fs::path dir = fs::path(NIMBREL_TEST_ARTIFACTS) / "drone" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(PIDSettings, ConstructorsAndTextForm) {
    PIDSettings empty;
    EXPECT_EQ(empty.P, 0.0f);
    EXPECT_EQ(empty.MinMax(), Vector2(-500, 500));
    PIDSettings source(30.4f, 9.5f, 2);
    source.minMax = {-1, 1};
    PIDSettings gains(source, PIDSettings::GainsOnly{});
    EXPECT_EQ(gains.P, 30.4f);
    EXPECT_EQ(gains.D, 2.0f);
    EXPECT_EQ(gains.minMax, Vector2(-500, 500));  // limits are not taken over
    PIDSettings copy = source;                    // a plain C++ copy keeps everything
    EXPECT_EQ(copy.minMax, Vector2(-1, 1));
    // The text rounds to whole numbers with halves going up, so 9.5 gives 10 and 2.5 gives 3. A
    // small negative such as -0.4 prints as 0, without a sign.
    EXPECT_EQ(source.ToString(), "30 - 10 - 2");
    EXPECT_EQ(PIDSettings(-0.4f, 2.5f, 100).ToString(), "0 - 3 - 100");
}

TEST(PIDSettingsJSON, MissingMembersKeepDefaultsAndLimits) {
    PIDSettingsJSON file;
    // Defaults apply member by member: the yaw limits give only y, so x stays at -500. The unknown
    // key is ignored and does not fail the read.
    ASSERT_TRUE(FromJson(R"({
        "Acro": {"Pitch": {"P": 30, "I": 10, "D": 2}, "Yaw": {"P": 100, "minMax": {"y": 250}}},
        "Horizon": {"Roll": {"P": 4, "minMax": {"x": -10, "y": 10}}},
        "Unknown": 1})",
                         file));
    EXPECT_EQ(file.Acro.Pitch.P, 30.0f);
    EXPECT_EQ(file.Acro.Pitch.minMax, Vector2(-500, 500));
    EXPECT_EQ(file.Acro.Yaw.minMax, Vector2(-500, 250));
    EXPECT_EQ(file.Acro.Roll.P, 0.0f);
    EXPECT_EQ(file.Angle.Pitch.minMax, Vector2(-500, 500));
    EXPECT_EQ(file.Horizon.Roll.minMax, Vector2(-10, 10));

    // Compares the exact text, so member order and number format count too: a whole 4 is written
    // as 4.0.
    EXPECT_EQ(ToJson(PIDSettings(4, 0.5f, 0.4f)),
              R"({"P":4.0,"I":0.5,"D":0.4,"minMax":{"x":-500.0,"y":500.0}})");
    PIDSettingsJSON back;
    ASSERT_TRUE(FromJson(ToJson(file, true), back));
    EXPECT_TRUE(RecordsEqual(back, file));
}

TEST(PIDSettingsJSON, BadFilesAreReportedAndLeaveTheRecordAlone) {
    fs::path dir = Folder("pid-profiles");
    struct {
        const char* name;
        const char* text;  // nullptr: no file at all
        bool reads;
        const char* log;
    } cases[] = {
        {"missing.json", nullptr, false, "cannot read"},
        {"broken.json", "{\"Acro\": {", false, "not a PID profile"},
        {"array.json", "[1, 2]", false, "not a PID profile"},
        // A member of the wrong type keeps its default and the rest of the file still counts.
        {"wrong.json", "{\"Acro\": {\"Pitch\": {\"P\": \"high\", \"I\": 3}}}", true, "Acro.Pitch.P"},
    };
    for (auto& c : cases) {
        fs::path path = dir / c.name;
        if (c.text) std::ofstream(path) << c.text;
        testing::LogCapture log;
        PIDSettingsJSON file;
        // A marker that tells the outcomes apart. A failed read leaves the 7, while a successful
        // one replaces the whole record, so the P it could not use ends up at the default 0.
        file.Acro.Pitch.P = 7;
        EXPECT_EQ(PIDSettingsJSON::ReadFile(path.string(), file), c.reads) << c.name;
        EXPECT_EQ(file.Acro.Pitch.P, c.reads ? 0.0f : 7.0f) << c.name;
        EXPECT_TRUE(log.Contains(c.log)) << c.name;
        if (c.reads) {
            EXPECT_EQ(file.Acro.Pitch.I, 3.0f);
        }
    }
}

TEST(PIDSettingsProfile, TheShippedDefaultProfileReads) {
    PIDSettingsJSON file;
    ASSERT_TRUE(PIDSettingsJSON::ReadFile(
        std::string(NIMBREL_SOURCE_DIR) + "/data/SimData/PIDs (Mobile)/Default.json", file));
    PIDSettingsProfile profile;
    profile.CopyFromOriginal(file);
    EXPECT_EQ(profile.Acro.Roll.ToString(), "30 - 10 - 2");
    EXPECT_EQ(profile.Angle.Pitch.P, 4.0f);
    EXPECT_EQ(profile.Horizon.Yaw.P, 100.0f);
    EXPECT_EQ(profile.Horizon.Yaw.minMax, Vector2(-500, 500));
}

TEST(PIDSettingsProfile, ExportWritesANewDatedFileAndNeverReplacesOne) {
    fs::path root = Folder("pid-export");
    PIDSettingsProfile profile;
    profile.Acro.Yaw = PIDSettings(100, 20, 0);
    std::string path = profile.ExportToJson(root.string());
    ASSERT_FALSE(path.empty());
    // "Default PID Profile2026-01-31-13-05-09.json"
    std::string name = fs::path(path).filename().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(name.rfind(PIDSettingsProfile::DEFAULT_PID_NAME, 0), 0u) << name;
    // The date and time take 19 characters and the extension 5.
    EXPECT_EQ(name.size(), std::string(PIDSettingsProfile::DEFAULT_PID_NAME).size() + 19 + 5) << name;
    EXPECT_EQ(fs::path(path).parent_path(), root / "PIDs");
    PIDSettingsJSON back;
    ASSERT_TRUE(PIDSettingsJSON::ReadFile(path, back));
    // The export must read back with the gains set above, not merely exist.
    EXPECT_EQ(back.Acro.Yaw.P, 100.0f);

    // A second export within the same second finds the name taken and writes nothing.
    std::ofstream(path) << "kept";
    testing::LogCapture log;
    std::string again = profile.ExportToJson(root.string());
    // The clock may move on between the two exports. Within the same second the result is empty
    // and the marker text must survive; otherwise a new name is correct, so both outcomes are
    // accepted.
    if (again.empty()) {
        EXPECT_TRUE(log.Contains("exists already"));
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "kept");
    } else {
        EXPECT_NE(again, path) << "only a later second may write";
    }
}

}  // namespace
}  // namespace nimbrel
