#include "drone/profiles/PIDSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"

namespace nimbrel {
namespace {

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
    PIDSettings copy = source;                   // a plain C++ copy keeps everything
    EXPECT_EQ(copy.minMax, Vector2(-1, 1));
    EXPECT_EQ(source.ToString(), "30 - 10 - 2");
    EXPECT_EQ(PIDSettings(-0.4f, 2.5f, 100).ToString(), "0 - 3 - 100");
}

TEST(PIDSettingsJSON, MissingMembersKeepDefaultsAndLimits) {
    auto json = nlohmann::ordered_json::parse(R"({
        "Acro": {"Pitch": {"P": 30, "I": 10, "D": 2}, "Yaw": {"P": 100, "minMax": {"y": 250}}},
        "Horizon": {"Roll": {"P": 4, "minMax": {"x": -10, "y": 10}}},
        "Unknown": 1})");
    PIDSettingsJSON file;
    ASSERT_TRUE(file.FromJson(json));
    EXPECT_EQ(file.Acro.Pitch.P, 30.0f);
    EXPECT_EQ(file.Acro.Pitch.minMax, Vector2(-500, 500));
    EXPECT_EQ(file.Acro.Yaw.minMax, Vector2(-500, 250));
    EXPECT_EQ(file.Acro.Roll.P, 0.0f);
    EXPECT_EQ(file.Angle.Pitch.minMax, Vector2(-500, 500));
    EXPECT_EQ(file.Horizon.Roll.minMax, Vector2(-10, 10));

    PIDSettingsJSON back;
    ASSERT_TRUE(back.FromJson(nlohmann::ordered_json::parse(file.ToJson().dump())));
    EXPECT_EQ(back.Horizon.Roll.minMax, Vector2(-10, 10));
    EXPECT_EQ(back.Acro.Pitch.I, 10.0f);
}

TEST(PIDSettingsJSON, BadFilesAreReportedAndLeaveTheRecordAlone) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(NIMBREL_TEST_ARTIFACTS) / "pid-profiles";
    fs::create_directories(dir);
    struct {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* log;
    } cases[] = {
        {"missing.json", nullptr, "cannot open"},
        {"broken.json", "{\"Acro\": {", "not valid JSON"},
        {"wrong.json", "{\"Acro\": {\"Pitch\": {\"P\": \"high\"}}}", "Acro.Pitch.P is not a number"},
        {"array.json", "[1, 2]", "not a PID profile"},
    };
    for (auto& c : cases) {
        fs::path path = dir / c.name;
        fs::remove(path);
        if (c.text) std::ofstream(path) << c.text;
        testing::LogCapture log;
        PIDSettingsJSON file;
        file.Acro.Pitch.P = 7;
        EXPECT_FALSE(PIDSettingsJSON::ReadFile(path.string(), file)) << c.name;
        EXPECT_EQ(file.Acro.Pitch.P, 7.0f) << c.name;
        EXPECT_TRUE(log.Contains(c.log)) << c.name;
    }
}

TEST(PIDSettingsProfile, TheShippedDefaultProfileReads) {
    PIDSettingsJSON file;
    ASSERT_TRUE(PIDSettingsJSON::ReadFile(std::string(NIMBREL_SOURCE_DIR) + "/data/SimData/PIDs (Mobile)/Default.json",
                                          file));
    PIDSettingsProfile profile;
    profile.CopyFromOriginal(file);
    EXPECT_EQ(profile.Acro.Roll.ToString(), "30 - 10 - 2");
    EXPECT_EQ(profile.Angle.Pitch.P, 4.0f);
    EXPECT_EQ(profile.Horizon.Yaw.P, 100.0f);
    EXPECT_EQ(profile.Horizon.Yaw.minMax, Vector2(-500, 500));
}

}  // namespace
}  // namespace nimbrel
