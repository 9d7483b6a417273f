/*
 * Reads the track files in the source tree and checks that their contents agree with each other.
 * The first test goes through the files of three maps, rebuilds each race's line from its lap
 * points, and measures the stored length, gates and start against it. The second covers the two
 * training tracks that share a start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "content/ContentNames.h"
#include "content/GateTemplates.h"
#include "core/NimbrelPaths.h"
#include "engine/io/FileSystem.h"
#include "engine/math/BezierPath.h"
#include "race/RaceFiles.h"

using namespace nimbrel;

namespace {

const std::string TRACKS = std::string(NIMBREL_SOURCE_DIR) + "/data/SimData/TrackData/Tracks";

// A failed read is reported but doesn't stop the test, since gtest's ASSERT macros can't be used
// in a function that returns a value. The caller then goes on with whatever the track holds.
TrackData Read(const std::string& path) {
    TrackData track;
    EXPECT_EQ(RaceFiles::ReadTrack(path, track), RaceFiles::ReadResult::LOADED) << path;
    return track;
}

// Every map has races and a free flight; each race's gates sit on its racing line and face along it, and its
// Length is its line's measured length.
TEST(AuthoredTracks, EveryMapHasRacesOnTheirLinesAndAFreeFlight) {
    const std::set<std::string> templates = {GateTemplates::SQUARE, GateTemplates::ARCH,
                                             GateTemplates::FLAGS};
    for (const char* map : {SceneNames::STADIUM, SceneNames::QUARRY, SceneNames::WAREHOUSE}) {
        std::map<TrackType, int> kinds;
        for (const std::string& path : FileSystem::ListFiles(FileSystem::Combine(TRACKS, map))) {
            const std::string name = FileSystem::GetFileNameWithoutExtension(path);
            EXPECT_TRUE(NimbrelPaths::IsSafeName(name)) << path;
            EXPECT_EQ(name.find(RaceFiles::TRAINING_TRACK_WORD), std::string::npos) << path;
            const TrackData track = Read(path);
            ++kinds[track.TrackType];
            for (const GateData& gate : track.VisualGateData)
                EXPECT_TRUE(templates.count(gate.PrefabName)) << path;
            // Name and gate template checks apply to every kind of track; the line checks below
            // are for races only.
            if (track.TrackType != TrackType::RACE) continue;

            // Has to be an ASSERT, because the first timer gate is read by index further down.
            ASSERT_GE(track.TimerGateData.size(), 2u) << path;
            std::vector<Vector3> anchors;
            for (const auto& p : track.BezierLapPoints) anchors.push_back(p.ToVector3());
            const BezierPath line(anchors);
            EXPECT_NEAR(track.Length, line.Length(), 1e-3f) << path;
            EXPECT_GT(track.LapCount, 0) << path;
            // Starts below zero so that a first gate at distance 0 still counts as ahead.
            float along = -1;
            for (const GateData& gate : track.TimerGateData) {
                const Vector3 at = gate.LocalPosition.ToVector3();
                // Projects the gate onto the line and back: the gap between that point and the
                // gate is how far it stands off the line.
                const float d = line.GetClosestDistanceAlongPath(at);
                EXPECT_LT(Vector3::Distance(line.GetPointAtDistance(d), at), 0.05f) << path;
                // The direction of the line at the gate, taken from points one unit before and
                // after it. A dot product above 0.9 allows about 25 degrees of turn, and a gate
                // facing backwards gives a negative value.
                const Vector3 ahead =
                    (line.GetPointAtDistance(d + 1) - line.GetPointAtDistance(d - 1)).Normalized();
                const Vector3 forward = gate.LocalRotation.ToQuaternion() * Vector3::Forward();
                EXPECT_GT(Vector3::Dot(ahead, forward), 0.9f) << path << ": a gate facing off the line";
                // Strictly greater, so two gates at the same distance fail too.
                EXPECT_GT(d, along) << path << ": gates out of flying order";
                along = d;
            }
            const Vector3 start = track.DronePosition.ToVector3();
            EXPECT_LT(start.y, 0.1f) << path << ": the drone starts on the ground";
            EXPECT_LT(Vector3::Distance(start, track.TimerGateData[0].LocalPosition.ToVector3()), 20.0f)
                << path;
        }
        // A kind that never came up reads as 0 from the map, so a missing one fails here.
        EXPECT_GE(kinds[TrackType::RACE], 2) << map;
        EXPECT_GE(kinds[TrackType::FREESTYLE], 1) << map;
    }
}

TEST(AuthoredTracks, TheTrainingMapHasTheLessonTracks) {
    const std::string folder = TRACKS + "/Stadium/Training/";
    EXPECT_EQ(Read(folder + "Training.json").TrackType, TrackType::TRAINING);
    const TrackData race = Read(folder + "Training Race Map.json");
    EXPECT_EQ(race.TrackType, TrackType::RACE);
    EXPECT_FALSE(race.TimerGateData.empty());
    // The lessons after the race lesson go on from the same start, nose along +X.
    const TrackData training = Read(folder + "Training.json");
    EXPECT_EQ(race.DronePosition, training.DronePosition);
    const Vector3 nose = training.DroneRotation.ToQuaternion() * Vector3::Forward();
    // For a unit vector, x close to 1 leaves almost nothing for y and z, so one component is
    // enough to check.
    EXPECT_NEAR(nose.x, 1.0f, 1e-5f);
}

}  // namespace
