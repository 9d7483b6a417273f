// Writes the authored tracks of every map, and measures racing lines.
//
//   nimbrel_tracks author <Tracks folder>   writes every track below (Length measured, gates facing the line)
//   nimbrel_tracks measure <file>...        sets each file's Length to its racing line's measured length
//
// A race track is a closed list of anchors of its racing line; some anchors carry a gate. Each gate faces
// along the line at its anchor, its decoration and timing gate share the pose, and the drone starts on the
// ground a little before the first gate, nose along the line.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ContentNames.h"
#include "content/GateTemplates.h"
#include "core/NimbrelPaths.h"
#include "engine/io/FileSystem.h"
#include "engine/math/BezierPath.h"
#include "engine/math/Mathf.h"
#include "race/RaceFiles.h"

using namespace nimbrel;

namespace {

constexpr float START_RUN_UP = 12.0f;  // metres of line between the drone's start and the first gate
constexpr float START_HEIGHT = 0.05f;  // the drone stands on the ground

struct Anchor {
    float x, y, z;
    const char* gate = nullptr;  // decoration template of a gate at this anchor
};

struct Decoration {
    const char* gate;
    Vector3 position;
    float yaw;
};

struct Track {
    const char* map;
    const char* name;
    TrackType type;
    int laps = 3;
    bool startIsFinish = true;
    std::vector<Anchor> line;
    // Free flight and training: where the drone starts, and gates to look at.
    Vector3 start{};
    float startYaw = 0;
    std::vector<Decoration> decorations;
    const char* folder = nullptr;  // below the map folder
    bool keepStart = false;        // a race that starts at `start` rather than before its first gate
};

Vector2 Opening(const std::string& gate) {
    if (gate == GateTemplates::ARCH) return GateTemplates::ARCH_OPENING;
    if (gate == GateTemplates::FLAGS) return GateTemplates::FLAGS_OPENING;
    return GateTemplates::SQUARE_OPENING;
}

CustomSerializable::Quaternion Yaw(float degrees) {
    return CustomSerializable::Quaternion(Quaternion::Euler(0, degrees, 0));
}

float Heading(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * Mathf::RAD2DEG;
}

GateData Gate(const std::string& prefab, Vector3 position, Vector3 scale, float yaw) {
    GateData gate;
    gate.PrefabName = prefab;
    gate.LocalPosition = CustomSerializable::Vector3(position);
    gate.LocalScale = CustomSerializable::Vector3(scale);
    gate.LocalRotation = Yaw(yaw);
    return gate;
}

TrackData Build(const Track& track) {
    TrackData data;
    data.TrackType = track.type;
    data.LapCount = track.laps;
    data.EntranceSameAsExit = track.startIsFinish;
    data.DronePosition = CustomSerializable::Vector3(track.start);
    data.DroneRotation = Yaw(track.startYaw);
    for (const Decoration& d : track.decorations)
        data.VisualGateData.push_back(Gate(d.gate, d.position, Vector3::One(), d.yaw));
    if (track.line.empty()) return data;

    std::vector<Vector3> anchors;
    for (const Anchor& a : track.line) anchors.push_back({a.x, a.y, a.z});
    const BezierPath path(anchors);
    for (size_t i = 0; i < track.line.size(); ++i) {
        const Anchor& a = track.line[i];
        data.BezierLapPoints.emplace_back(a.x, a.y, a.z);
        if (!a.gate) continue;
        const float yaw = Heading(path.ControlPoints()[i * 2] - anchors[i]);
        const Vector2 opening = Opening(a.gate);
        data.VisualGateData.push_back(Gate(a.gate, anchors[i], Vector3::One(), yaw));
        data.TimerGateData.push_back(Gate("", anchors[i], {opening.x, opening.y, 1.0f}, yaw));
    }
    data.Length = path.Length();
    if (track.keepStart) return data;
    // The first anchor carries the start gate.
    const Vector3 start = path.GetPointAtDistance(-START_RUN_UP);
    const Vector3 ahead =
        path.GetPointAtDistance(-START_RUN_UP + 0.5f) - path.GetPointAtDistance(-START_RUN_UP - 0.5f);
    data.DronePosition = CustomSerializable::Vector3(start.x, START_HEIGHT, start.z);
    data.DroneRotation = Yaw(Heading(ahead));
    return data;
}

const char* SQ = GateTemplates::SQUARE;
const char* AR = GateTemplates::ARCH;
const char* FL = GateTemplates::FLAGS;

// Points of an ellipse around (cx, cz), starting at its -z end and running towards +x; every `gateEvery`-th
// anchor carries a gate, the kinds taken in turn.
std::vector<Anchor> Ellipse(float cx, float cz, float a, float b, float y, int anchors, int gateEvery) {
    const char* kinds[] = {SQ, AR, FL};
    std::vector<Anchor> line;
    int gate = 0;
    for (int i = 0; i < anchors; ++i) {
        const float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(anchors);
        Anchor anchor{cx + a * std::sin(t), y, cz - b * std::cos(t)};
        if (i % gateEvery == 0) anchor.gate = kinds[gate++ % 3];
        line.push_back(anchor);
    }
    return line;
}

std::vector<Track> Tracks() {
    std::vector<Track> tracks;
    const char* stadium = SceneNames::STADIUM;
    const char* quarry = SceneNames::QUARRY;
    const char* warehouse = SceneNames::WAREHOUSE;

    // Stadium: around the pitch, clear of the goals, the pylons and the hurdles.
    tracks.push_back({stadium, "Stadium Loop", TrackType::RACE, 3, true, Ellipse(0, 0, 44, 27, 2.5f, 12, 2)});
    tracks.push_back({stadium,
                      "Stadium Sprint",
                      TrackType::RACE,
                      2,
                      false,
                      {{-30, 2.5f, -29, SQ},
                       {0, 3.5f, -31},
                       {30, 2.5f, -29, AR},
                       {48, 3, -20},
                       {52, 4, 0, FL},
                       {48, 3, 20},
                       {25, 2.5f, 29, SQ},
                       {0, 5, 31},
                       {-25, 2.5f, 29, AR},
                       {-48, 3, 20},
                       {-52, 4, 0, FL},
                       {-48, 3, -20}}});
    tracks.push_back({stadium,
                      "Stadium Free Flight",
                      TrackType::FREESTYLE,
                      3,
                      false,
                      {},
                      {0, 0.05f, 0},
                      0,
                      {{SQ, {0, 2.5f, 20}, 0}, {AR, {20, 2.5f, 0}, 90}, {FL, {-20, 2.5f, 0}, 90}}});
    // The lessons fly from the west end of the pitch towards +X; the race lesson starts from the same pose.
    tracks.push_back({stadium,
                      "Training",
                      TrackType::TRAINING,
                      1,
                      false,
                      {},
                      {-60, 0.05f, 0},
                      90,
                      {},
                      NimbrelPaths::TRAINING_FOLDER_NAME.data()});
    Track lesson{stadium,
                 "Training Race Map",
                 TrackType::RACE,
                 1,
                 true,
                 {{-40, 2.5f, 0, SQ},
                  {-10, 3, -12},
                  {20, 2.5f, -16, AR},
                  {42, 3, 0, FL},
                  {20, 2.5f, 16, SQ},
                  {-15, 3.5f, 16},
                  {-45, 4, 14},
                  {-58, 4, 5},
                  {-55, 3, -5}}};
    lesson.folder = NimbrelPaths::TRAINING_FOLDER_NAME.data();
    lesson.start = {-60, 0.05f, 0};
    lesson.startYaw = 90;
    lesson.keepStart = true;
    tracks.push_back(lesson);

    // Quarry: under the conveyor belt, out to the bench, round the pillars; and a loop among the boulders.
    tracks.push_back({quarry,
                      "Quarry Canyon",
                      TrackType::RACE,
                      3,
                      true,
                      {{0, 3.5f, 24, SQ},
                       {18, 4, 46},
                       {40, 5, 60, AR},
                       {66, 5, 40},
                       {78, 5, 12, FL},
                       {62, 5, 6},
                       {50, 5.5f, -8},
                       {38, 4, -34, SQ},
                       {10, 3.5f, -30},
                       {-15, 4, -40, AR},
                       {-45, 5, -44},
                       {-58, 5, -22},
                       {-50, 5, -6, FL},
                       {-34, 4, -2},
                       {-14, 3.5f, 3},
                       {-6, 3.5f, 10}}});
    tracks.push_back({quarry, "Quarry Boulders", TrackType::RACE, 2, false, Ellipse(0, 0, 24, 16, 5, 12, 3)});
    tracks.push_back({quarry,
                      "Quarry Free Flight",
                      TrackType::FREESTYLE,
                      3,
                      false,
                      {},
                      {0, 0.05f, 0},
                      0,
                      {{AR, {0, 2.5f, 12}, 0}, {FL, {-10, 2.5f, -4}, 90}}});

    // Warehouse: the long oval between the columns, and a circuit that climbs under the trusses.
    tracks.push_back(
        {warehouse, "Warehouse Oval", TrackType::RACE, 3, true, Ellipse(5, 0, 40, 13, 2.5f, 12, 2)});
    tracks.push_back({warehouse,
                      "Warehouse Circuit",
                      TrackType::RACE,
                      2,
                      false,
                      {{-20, 2.5f, -12, SQ},
                       {5, 5, -14},
                       {30, 2.5f, -12, AR},
                       {46, 3, -6},
                       {48, 4, 6, FL},
                       {30, 6, 12, FL},
                       {5, 4, 14},
                       {-20, 2.5f, 12, SQ},
                       {-35, 3, 0, AR}}});
    tracks.push_back({warehouse,
                      "Warehouse Free Flight",
                      TrackType::FREESTYLE,
                      3,
                      false,
                      {},
                      {0, 0.05f, 0},
                      0,
                      {{SQ, {0, 2.5f, 12}, 0}, {AR, {0, 2.5f, -12}, 0}, {FL, {-10, 2.5f, 0}, 90}}});
    return tracks;
}

int Author(const std::string& root) {
    int failures = 0;
    for (const Track& track : Tracks()) {
        std::string folder = FileSystem::Combine(root, track.map);
        if (track.folder) folder = FileSystem::Combine(folder, track.folder);
        const std::string path = FileSystem::Combine(folder, std::string(track.name) + ".json");
        const TrackData data = Build(track);
        if (!FileSystem::CreateDirectories(folder) ||
            !FileSystem::WriteAllText(path, ToJson(data, true) + "\n")) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-24s %-22s %zu gates, %.2f m\n", track.name, track.map, data.TimerGateData.size(),
                    static_cast<double>(data.Length));
    }
    return failures == 0 ? 0 : 1;
}

int Measure(int count, char** files) {
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const std::string path = files[i];
        TrackData data;
        if (RaceFiles::ReadTrack(path, data) != RaceFiles::ReadResult::LOADED) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            ++failures;
            continue;
        }
        std::vector<Vector3> anchors;
        for (const auto& p : data.BezierLapPoints) anchors.push_back(p.ToVector3());
        data.Length = BezierPath(anchors).Length();
        if (!FileSystem::WriteAllText(path, ToJson(data, true) + "\n")) {
            ++failures;
            continue;
        }
        std::printf("%s: %.2f m\n", path.c_str(), static_cast<double>(data.Length));
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "author" && argc == 3) return Author(argv[2]);
    if (mode == "measure" && argc > 2) return Measure(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: %s author <Tracks folder> | measure <track file>...\n", argv[0]);
    return 2;
}
