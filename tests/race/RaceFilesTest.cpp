/*
 * Checks race data files at the level of their text and paths. Track, highscore and ghost records
 * go through the parse and write functions of RaceFiles as strings, dates go through
 * DateTimeOffset, and scene and track names are turned into file paths. The tests on the fixture
 * go through real files instead, to show what happens when a file is absent, unreadable or only
 * partly written. Floats are compared by their bits where a round trip must lose nothing.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <regex>

#include "core/DataRootFixture.h"
#include "core/NimbrelPaths.h"
#include "engine/io/FileSystem.h"
#include "race/RaceFiles.h"
#include "support/LogCapture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

class RaceFilesTest : public DataRootTest {};

TEST(TrackFile, MissingMembersKeepConstructionValuesAndBadFilesAreRefusedWhole) {
    struct Case {
        const char* text;
        bool parses;
        int lapCount;
        TrackType type;
        size_t timingGates;
    };
    // The accepted rows show that 3 laps and FREESTYLE stand wherever the file is silent, and that
    // unknown members are skipped. The refused rows hold a wrong kind of value (text or 3.0 for a
    // whole number, 1 for a flag), a number too large for a float, a root that is no object, and a
    // text cut short. Their last three fields are fillers that the loop does not read.
    const Case cases[] = {
        {"{}", true, 3, TrackType::FREESTYLE, 0},
        {R"({"Unknown":{"Deep":[1,2]},"LapCount":5})", true, 5, TrackType::FREESTYLE, 0},
        {R"({"TrackType":1,"TimerGateData":[]})", true, 3, TrackType::RACE, 0},
        {R"({"TrackType":2,"TimerGateData":[{"LocalScale":{"X":6,"Y":4}}]})", true, 3, TrackType::TRAINING,
         1},
        // A kind the system does not know is free flight.
        {R"({"TrackType":7})", true, 3, TrackType::FREESTYLE, 0},
        {R"({"LapCount":"3"})", false, 0, {}, 0},
        {R"({"LapCount":3.0})", false, 0, {}, 0},
        {R"({"TimerGateData":[{"LocalPosition":{"X":"left"}}]})", false, 0, {}, 0},
        {R"({"BezierLapPoints":[{"X":1e300}]})", false, 0, {}, 0},
        {R"({"EntranceSameAsExit":1})", false, 0, {}, 0},
        {"[1,2]", false, 0, {}, 0},
        {"{\"LapCount\":", false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        TrackData track;
        // No row expects -1, so it shows both outcomes. A parse that succeeds must replace it even
        // for "{}", which gives 3, and a refused one must leave it standing.
        track.LapCount = -1;
        std::string problem;
        LogCapture log;
        const bool parsed = RaceFiles::ParseTrack(c.text, track, problem);
        EXPECT_EQ(parsed, c.parses) << c.text << " " << problem;
        if (!c.parses) {
            EXPECT_EQ(track.LapCount, -1) << c.text << ": a refused file leaves the record alone";
            EXPECT_FALSE(problem.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(track.LapCount, c.lapCount) << c.text;
        EXPECT_EQ(track.TrackType, c.type) << c.text;
        EXPECT_EQ(track.TimerGateData.size(), c.timingGates) << c.text;
        EXPECT_TRUE(track.BezierLapPoints.empty()) << c.text;
        // The search for "7" picks out the row with the unknown track type. That row must log one
        // warning, while the other accepted rows must log none.
        EXPECT_EQ(log.Count(LogLevel::WARNING),
                  c.type == TrackType::FREESTYLE && std::strstr(c.text, "7") ? 1 : 0)
            << c.text;
    }
}

TEST(TrackFile, AMissingRotationIsTheIdentityAndOthersAreNormalised) {
    TrackData track;
    std::string problem;
    ASSERT_TRUE(
        RaceFiles::ParseTrack(R"({"TimerGateData":[{"LocalRotation":{"Y":2,"W":2}}]})", track, problem));
    EXPECT_EQ(track.DroneRotation.ToQuaternion(), Quaternion::Identity());
    // X and Z are missing and count as 0, so the length is sqrt(2*2 + 2*2) = 2.828 and both parts
    // become 2 / 2.828 = 0.7071.
    const Quaternion q = track.TimerGateData[0].LocalRotation.ToQuaternion();
    EXPECT_NEAR(q.y, 0.70710677f, 1e-6f);
    EXPECT_NEAR(q.w, 0.70710677f, 1e-6f);
}

TEST(TrackFile, TrainingTracksAreFoundByTheWordInTheirName) {
    const std::string tracks = NimbrelPaths::GetTrackDataTracksDirectoryPath();
    struct Case {
        const char* scene;
        const char* track;
        std::string expected;
    };
    // The word "Training" sends a track to Stadium/Training whatever scene was asked for, as "My
    // Training Loop" from Quarry shows. Case matters: "training loop" stays under Quarry. A scene
    // or track name that would climb out of its directory gives an empty path.
    const Case cases[] = {
        {"Stadium", "Training", tracks + "/Stadium/Training/Training.json"},
        {"Stadium", "Training Race Map", tracks + "/Stadium/Training/Training Race Map.json"},
        {"Quarry", "My Training Loop", tracks + "/Stadium/Training/My Training Loop.json"},
        {"Quarry", "training loop", tracks + "/Quarry/training loop.json"},
        {"Warehouse", "Warehouse Oval", tracks + "/Warehouse/Warehouse Oval.json"},
        {"Quarry", "../../Settings/GeneralSettings", ""},
        {"..", "Loop", ""},
    };
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(RaceFiles::TrackFilePath(c.scene, c.track), c.expected) << c.track;
    // Highscores and ghosts of training tracks lie under the training map like any other.
    EXPECT_EQ(NimbrelPaths::GetGhostFileForMapAndTrack("Stadium", "Training Race Map"),
              NimbrelPaths::GetTrackGhostDataDirectoryPath() + "/Stadium/Training Race Map.json");
}

// Comparing bits is stricter than comparing floats with ==, which takes 0.0 and -0.0 for equal.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Values that a writer with too few digits or a narrow range would spoil: 123456.79 needs eight
// significant digits, 59.999996 would round to 60, and the others include the smallest denormal
// and a number close to the largest float.
const float TRICKY_FLOATS[] = {
    0.1f, 41.25f, 1e-7f, 123456.79f, std::numeric_limits<float>::denorm_min(), 3.4028e38f, 59.999996f};

TEST(HighscoreFile, IsPrettyAndReadsBackTheSameFloatBits) {
    HighscoreData data;
    for (float f : TRICKY_FLOATS) data.TrackTimes.push_back(f);
    const std::string text = RaceFiles::HighscoresText(data);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix: four spaces of indent per level and one time per line.
    EXPECT_EQ(text.rfind("{\n    \"TrackTimes\": [\n        ", 0), 0u) << text;
    HighscoreData read;
    std::string problem;
    ASSERT_TRUE(RaceFiles::ParseHighscores(text, read, problem)) << problem;
    ASSERT_EQ(read.TrackTimes.size(), data.TrackTimes.size());
    for (size_t i = 0; i < data.TrackTimes.size(); ++i)
        EXPECT_EQ(Bits(read.TrackTimes[i]), Bits(data.TrackTimes[i]));
    // Times are used as stored, not sorted on reading.
    ASSERT_TRUE(RaceFiles::ParseHighscores(R"({"TrackTimes":[50,40]})", read, problem));
    // The record still held the seven tricky floats when it was parsed into again. Finding just
    // these two shows that parsing replaces the list and does not append to it.
    EXPECT_EQ(read.TrackTimes, (std::vector<float>{50, 40}));
}

TEST(GhostFile, IsCompactInDeclarationOrderWithLocalDatesAndExactFloats) {
    GhostData ghosts;
    GhostDataPerLap lap;
    lap.LapTime = 12.35f;
    // Seven fraction digits and an offset other than zero, so that a loss of precision or a
    // conversion to UTC would show in the text below.
    ASSERT_TRUE(DateTimeOffset::TryParse("2021-03-04T15:06:07.1234567+01:00", lap.DateOfCreation));
    for (float f : TRICKY_FLOATS)
        lap.Data.emplace_back(f, Vector3(f, -f, 0.5f), Quaternion(0, 0.70710677f, 0, 0.70710677f));
    ghosts.Data.push_back(lap);
    const std::string text = RaceFiles::GhostsText(ghosts);
    // Looking for blanks in the whole text works because no value in this record contains one.
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos) << text;
    // The prefix covers the lap's header and its first sample. It pins the order of the members,
    // the shortest digits that still name the float (12.35, 0.1), and a zero written as 0.0.
    EXPECT_EQ(
        text.rfind(
            R"({"Data":[{"LapTime":12.35,"DateOfCreation":"2021-03-04T15:06:07.1234567+01:00","Data":[{"TimeFrame":0.1,"DronePosition":{"X":0.1,"Y":-0.1,"Z":0.5},"DroneRotation":{"X":0.0,"Y":0.70710677,"Z":0.0,"W":0.70710677}})",
            0),
        0u)
        << text;
    GhostData read;
    std::string problem;
    ASSERT_TRUE(RaceFiles::ParseGhosts(text, read, problem)) << problem;
    ASSERT_EQ(read.Data.size(), 1u);
    EXPECT_EQ(read.Data[0].DateOfCreation, lap.DateOfCreation);
    ASSERT_EQ(read.Data[0].Data.size(), lap.Data.size());
    // Y holds the negated time frame, so the tricky values are checked with both signs.
    for (size_t i = 0; i < lap.Data.size(); ++i) {
        EXPECT_EQ(Bits(read.Data[0].Data[i].TimeFrame), Bits(lap.Data[i].TimeFrame));
        EXPECT_EQ(Bits(read.Data[0].Data[i].DronePosition.Y), Bits(lap.Data[i].DronePosition.Y));
    }
}

TEST(GhostFile, AHandWrittenFileOfSixLapsIsReadWholeAndBadDatesRefuseIt) {
    std::string text = R"({"Data":[)";
    // Builds laps of 30 to 35 seconds, with a comma before each lap but the first. The last one is
    // checked below as 35.
    for (int i = 0; i < 6; ++i)
        text += Str(i ? "," : "", R"({"LapTime":)", 30 + i,
                    R"(,"DateOfCreation":"2024-05-01T14:03:22+02:00","Data":[]})");
    text += "]}";
    GhostData read;
    std::string problem;
    ASSERT_TRUE(RaceFiles::ParseGhosts(text, read, problem)) << problem;
    ASSERT_EQ(read.Data.size(), 6u);
    EXPECT_EQ(read.Data[5].LapTime, 35.0f);
    EXPECT_FALSE(RaceFiles::ParseGhosts(R"({"Data":[{"DateOfCreation":"yesterday"}]})", read, problem));
    // A rotation must be an object with named parts; the same four numbers as an array refuse the
    // file.
    EXPECT_FALSE(
        RaceFiles::ParseGhosts(R"({"Data":[{"Data":[{"DroneRotation":[0,0,0,1]}]}]})", read, problem));
}

TEST(DateTimeOffsetText, KeepsTheLocalTimeItsOffsetAndNoTrailingZeros) {
    struct Case {
        const char* text;
        bool parses;
        const char* written;
    };
    // A fraction loses its trailing zeros, and the whole fraction goes when nothing but zeros is
    // left. Z is read as an offset of zero and written as +00:00. Refused are a time without an
    // offset, a day the month does not have, and an eighth fraction digit.
    const Case cases[] = {
        {"2021-03-04T15:06:07.1234567+01:00", true, "2021-03-04T15:06:07.1234567+01:00"},
        {"2021-03-04T15:06:07.5-05:30", true, "2021-03-04T15:06:07.5-05:30"},
        {"2021-03-04T15:06:07.0000000+00:00", true, "2021-03-04T15:06:07+00:00"},
        {"2021-03-04T15:06:07Z", true, "2021-03-04T15:06:07+00:00"},
        {"2021-03-04T15:06:07", false, ""},
        {"2021-02-30T15:06:07+01:00", false, ""},
        {"2021-03-04T15:06:07.12345678+01:00", false, ""},
    };
    for (const Case& c : cases) {
        DateTimeOffset t;
        EXPECT_EQ(DateTimeOffset::TryParse(c.text, t), c.parses) << c.text;
        if (c.parses) {
            EXPECT_EQ(t.ToIso8601(), c.written);
        }
    }
    // The clock's value is unknown here, so its shape alone is checked. The fraction is optional
    // because a time on the full second is written without one.
    const std::string now = DateTimeOffset::Now().ToIso8601();
    EXPECT_TRUE(
        std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,7})?[+-]\d\d:\d\d)")))
        << now;
}

TEST_F(RaceFilesTest, UserFilesMissingAreEmptyAndUnreadableOnesAreKeptAside) {
    const std::string path = NimbrelPaths::GetHighscoreFileForMapAndTrack("Stadium", "Loop");
    const std::string directory = NimbrelPaths::GetHighscoreDirectoryForMap("Stadium");
    {
        LogCapture log;
        // A track that was never flown has no file. That is a normal state, so it reads as empty
        // and logs nothing.
        EXPECT_TRUE(RaceFiles::ReadHighscores(path).TrackTimes.empty());
        EXPECT_TRUE(log.Lines.empty());
    }
    HighscoreData data;
    data.TrackTimes = {41.25f, 43.5f};
    ASSERT_TRUE(RaceFiles::WriteHighscores(directory, path, data));
    EXPECT_EQ(RaceFiles::ReadHighscores(path).TrackTimes, data.TrackTimes);

    // A text cut short, a wrong kind of value, and a bare null, which is valid JSON but no
    // highscore record.
    for (const char* bad : {"{\"TrackTimes\":[41.25,", R"({"TrackTimes":"fast"})", "null"}) {
        // Written anew each round, because the read in the round before moved the file away.
        ASSERT_TRUE(FileSystem::WriteAllText(path, bad));
        LogCapture log;
        EXPECT_TRUE(RaceFiles::ReadHighscores(path).TrackTimes.empty()) << bad;
        int naming = 0;
        // Counts lines, not mentions: one line that gives both the path and its .corrupt name,
        // which contains the path, still adds 1.
        for (const auto& line : log.Lines) naming += line.Text.find(path) != std::string::npos;
        EXPECT_EQ(naming, 1) << bad << ": one line tells which file was set aside";
        EXPECT_FALSE(FileSystem::FileExists(path)) << bad;
        // The copy must match this round's text, so setting a file aside has to replace the
        // .corrupt file left by the round before.
        std::string kept;
        ASSERT_TRUE(FileSystem::ReadAllText(path + ".corrupt", kept));
        EXPECT_EQ(kept, bad);
    }
    GhostData ghosts;
    // One lap with nothing filled in. Reading it back also needs the date of an untouched lap to
    // be written in a form the parser accepts.
    ghosts.Data.resize(1);
    const std::string ghostPath = NimbrelPaths::GetGhostFileForMapAndTrack("Quarry", "Canyon");
    ASSERT_TRUE(RaceFiles::WriteGhosts(NimbrelPaths::GetGhostDirectoryForMap("Quarry"), ghostPath, ghosts));
    EXPECT_EQ(RaceFiles::ReadGhosts(ghostPath).Data.size(), 1u);
}

TEST_F(RaceFilesTest, AFailedWriteLeavesThePreviousFileWhole) {
    const std::string path = NimbrelPaths::GetHighscoreFileForMapAndTrack("Stadium", "Loop");
    const std::string directory = NimbrelPaths::GetHighscoreDirectoryForMap("Stadium");
    HighscoreData first;
    first.TrackTimes = {40.0f};
    ASSERT_TRUE(RaceFiles::WriteHighscores(directory, path, first));
    HighscoreData second;
    second.TrackTimes = {30.0f, 40.0f};
    // The next write breaks off after 5 bytes, far short of the whole text, so writing straight
    // over the old file would leave it truncated.
    FileSystem::SetWriteFailureAfterBytes(5);
    LogCapture log;
    EXPECT_FALSE(RaceFiles::WriteHighscores(directory, path, second));
    // The limit is not tied to this test and would hit later writes. The check above is an EXPECT,
    // which does not return on failure, so this line is reached either way.
    FileSystem::SetWriteFailureAfterBytes(-1);
    EXPECT_EQ(RaceFiles::ReadHighscores(path).TrackTimes, first.TrackTimes);
}

}  // namespace
