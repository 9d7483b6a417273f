/*
 * Pins down the text of the paths built around the data root, how names and paths are taken apart,
 * and what happens to names that are not valid. The root is not a constant: it is derived from the
 * persistent-data folder, which the fixture redirects for the path tests. A name may come with or
 * without its extension, as the rows for Racer.json, Cam.txt and X5 show, and the file path ends
 * in .json either way. A rejected name yields an empty path and one logged error.
 */
#include "core/NimbrelPaths.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/io/AppPaths.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using nimbrel::testing::LogCapture;

namespace {

class NimbrelPathsTest : public ::testing::Test {
protected:
    // The root replaces the last folder of this path: /data/app/files gives /data/app/SimData. The
    // version file and the zip lie beside the root, not in it.
    void SetUp() override { SetPersistentDataPathOverride("/data/app/files"); }
    void TearDown() override { SetPersistentDataPathOverride(""); }
};

}  // namespace

TEST_F(NimbrelPathsTest, EveryPathOfTheTree) {
    const std::string root = "/data/app/SimData";
    // Each row holds a call rather than a finished string, so the getter runs inside the loop. The
    // per-map folder getters end in a slash while the fixed directory getters do not, so code that
    // appends a file name has to add the separator only for the latter.
    struct Case {
        std::function<std::string()> build;
        std::string expected;
    } cases[] = {
        {[] { return NimbrelPaths::Root(); }, root},
        {[] { return NimbrelPaths::GetSimDataVersionFilePath(); }, "/data/app/SimDataVersion.txt"},
        {[] { return NimbrelPaths::GetSimDataZipFilePath(); }, "/data/app/SimData.zip"},
        {[] { return NimbrelPaths::GetDefaultQuadAssemblerNamePath(); }, root + "/QuadAssembler.txt"},
        {[] { return NimbrelPaths::GetTrackDataTracksDirectoryPath(); }, root + "/TrackData/Tracks"},
        {[] { return NimbrelPaths::GetTrackDataHighscoreDirectoryPath(); }, root + "/TrackData/Highscores"},
        {[] { return NimbrelPaths::GetTrackGhostDataDirectoryPath(); }, root + "/TrackData/Ghosts"},
        {[] { return NimbrelPaths::GetDroneAssemblerFilePath("Racer.json"); },
         root + "/Parts/Assembler/Racer.json"},
        {[] { return NimbrelPaths::GetFrameDataFilePath("X5"); }, root + "/Parts/Frame/X5.json"},
        {[] { return NimbrelPaths::GetCameraProfileFilePath("Cam.txt"); }, root + "/Parts/Camera/Cam.json"},
        {[] { return NimbrelPaths::GetBatteryProfileFilePath("4S"); }, root + "/Parts/Battery/4S.json"},
        {[] { return NimbrelPaths::GetMotorProfileFilePath("2306"); }, root + "/Parts/Motor/2306.json"},
        {[] { return NimbrelPaths::GetPhysicsProfileDataFilePath("Default"); },
         root + "/PhysicProfiles/Default.json"},
        {[] { return NimbrelPaths::GetPIDProfileDataFilePath("Soft"); }, root + "/PIDs (Mobile)/Soft.json"},
        {[] { return NimbrelPaths::GetPropDataFilePath("5x4"); }, root + "/PropData/5x4.json"},
        {[] { return NimbrelPaths::GetRaceGatesFolderForMap("Stadium"); },
         root + "/TrackData/Tracks/Stadium/"},
        {[] { return NimbrelPaths::GetTrackDataPerMapAndTrack("Forest", "Loop A"); },
         root + "/TrackData/Tracks/Forest/Loop A.json"},
        {[] { return NimbrelPaths::GetTrainingTrackData("Training Race Map"); },
         root + "/TrackData/Tracks/Stadium/Training/Training Race Map.json"},
        {[] { return NimbrelPaths::GetHighscoreDirectoryForMap("Forest"); },
         root + "/TrackData/Highscores/Forest/"},
        {[] { return NimbrelPaths::GetHighscoreFileForMapAndTrack("Forest", "Lap1"); },
         root + "/TrackData/Highscores/Forest/Lap1.json"},
        {[] { return NimbrelPaths::GetGhostDirectoryForMap("Forest"); }, root + "/TrackData/Ghosts/Forest/"},
        {[] { return NimbrelPaths::GetGhostFileForMapAndTrack("Forest", "Lap1"); },
         root + "/TrackData/Ghosts/Forest/Lap1.json"},
        {[] { return NimbrelPaths::GetGeneralSettingsFilePath(); }, root + "/Settings/GeneralSettings.json"},
        {[] { return NimbrelPaths::GetVideoSettingsFilePath(); }, root + "/Settings/VideoSettings.json"},
        {[] { return NimbrelPaths::GetAudioSettingsFilePath(); }, root + "/Settings/AudioSettings.json"},
        {[] { return NimbrelPaths::GetRateSettingsFilePath(); }, root + "/Settings/RateSettings.json"},
        {[] { return NimbrelPaths::GetDroneSettingsFilePath(); }, root + "/Settings/DroneSettings.json"},
        {[] { return NimbrelPaths::GetJoystickSettingsFilePath(); },
         root + "/Settings/JoystickSettings.json"},
        {[] { return NimbrelPaths::GetCalibrationsDirectoryPath(); }, root + "/Settings/Calibrations"},
        {[] { return NimbrelPaths::GetRateProfilesDirectoryPath(); }, root + "/Settings/Rates"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.build(), c.expected);
}

TEST_F(NimbrelPathsTest, TheRootFollowsThePersistentDataFolderOnEveryCall) {
    // SetUp has already set a different folder, so a root kept from an earlier call would fail
    // here. The trailing slash does not count as a further folder.
    SetPersistentDataPathOverride("/elsewhere/files/");
    EXPECT_EQ(NimbrelPaths::Root(), "/elsewhere/SimData");
    EXPECT_EQ(NimbrelPaths::GetRateSettingsFilePath(), "/elsewhere/SimData/Settings/RateSettings.json");
    EXPECT_EQ(NimbrelPaths::GetSimDataVersionFilePath(), "/elsewhere/SimDataVersion.txt");
}

// Plain TEST, as nothing here depends on the root; the suite name has to differ from the
// fixture's, because one suite can't mix TEST and TEST_F.
TEST(NimbrelPaths, RemoveExtensionIsASubstringTest) {
    struct Case {
        const char* name;
        const char* stem;
    } cases[] = {
        {"a.json", "a"},           {"a.txt", "a"},          {"a", "a"},
        {"a.json.bak", "a.jso"},   {"x.json.txt", "x.jso"}, {"notes.txt.old", "notes.txt"},
        {"Loop A.json", "Loop A"}, {".json", ""},           {"a.JSON", "a.JSON"},
    };
    // A name containing .json anywhere loses its last five characters; otherwise one containing
    // .txt loses its last four. So a.json.bak, ten characters long, becomes a.jso, and
    // notes.txt.old becomes notes.txt. The match is case-sensitive, which leaves a.JSON whole.
    for (const auto& c : cases) EXPECT_EQ(NimbrelPaths::RemoveExtension(c.name), c.stem) << c.name;
}

TEST(NimbrelPaths, SceneAndTrackComeFromTheLastTwoPieces) {
    struct Case {
        const char* path;
        const char* scene;
        const char* track;
    } cases[] = {
        {"/d/SimData/TrackData/Tracks/Stadium/Lap1.json", "Stadium", "Lap1"},
        {"/d/SimData/TrackData/Tracks/Forest/Loop A.json", "Forest", "Loop A"},
        {"/d/SimData/TrackData/Tracks/Forest/x", "Forest", "x"},  // shorter than ".json": kept whole
        {"Forest/Lap1.json", "Forest", "Lap1"},
        {"Lap1.json", "", "Lap1"},
    };
    for (const auto& c : cases) {
        // The last piece gives the track, less the five characters of .json, and the piece before
        // it gives the scene. With no folder in front, as in Lap1.json, the scene comes back
        // empty.
        std::string scene, track;
        NimbrelPaths::GetSceneAndTrackFromFilePath(c.path, scene, track);
        EXPECT_EQ(scene, c.scene) << c.path;
        EXPECT_EQ(track, c.track) << c.path;
    }
}

TEST(NimbrelPaths, NamesFromDataCannotLeaveTheirFolder) {
    LogCapture log;
    EXPECT_EQ(NimbrelPaths::GetFrameDataFilePath("../../secret"), "");
    EXPECT_EQ(NimbrelPaths::GetRaceGatesFolderForMap(".."), "");
    EXPECT_EQ(NimbrelPaths::GetHighscoreFileForMapAndTrack("Forest", "a/b"), "");
    EXPECT_EQ(NimbrelPaths::GetGhostFileForMapAndTrack("C:\\x", "Lap"), "");
    EXPECT_EQ(NimbrelPaths::GetTrainingTrackData("."), "");
    // One error for each rejected call. With two names, one bad name is enough: Forest is valid,
    // but a/b empties the whole path.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 5);
    EXPECT_TRUE(log.Contains("NimbrelPaths :: GetFrameDataFilePath :: '../../secret' is not a valid name"));
    // Dots inside a name are fine.
    EXPECT_NE(NimbrelPaths::GetTrackDataPerMapAndTrack("Forest", "Lap..2"), "");
}
