/*
 * Builds the stadium from boxes, cylinders and flat ground layers through one MapBuilder. Sizes
 * grow outwards from the grass: the track adds its margin, the stands their depth, then come the
 * walls and the flight bounds, so changing a field or tier constant moves everything outside it.
 * The origin is the centre of the pitch, where the drone starts, and z runs from goal to goal.
 * Stand, FloodlightMast and Goal place the repeated structures, and materials are created once and
 * shared between them.
 */
#include "content/ContentNames.h"
#include "content/MapBuilder.h"
#include "content/MapScenes.h"
#include "content/ProceduralTextures.h"
#include "engine/render/Material.h"

namespace nimbrel {
namespace {
constexpr float FIELD_X = 55.0f;  // half extents of the grass
constexpr float FIELD_Z = 35.0f;
constexpr float TRACK_MARGIN = 10.0f;  // running track around the grass
// A float because it enters the stand depth, 3.2 * 5 = 16 m; Stand casts it to count tiers.
constexpr float STAND_TIERS = 5;
constexpr float TIER_HEIGHT = 1.6f;
constexpr float TIER_DEPTH = 3.2f;
constexpr float WALL_HEIGHT = 22.0f;

// front is the middle of the stand's edge towards the track, and yaw points from there away from
// the field.
void Stand(MapBuilder& map, const char* name, Vector3 front, float length, float yaw,
           const std::shared_ptr<Material>& seats) {
    // Tiers step up and back from the running track; the yaw turns the whole stand about its front edge.
    const Quaternion turn = Quaternion::Euler(0, yaw, 0);
    for (int i = 0; i < static_cast<int>(STAND_TIERS); ++i) {
        // Each tier is a solid block from the ground up, so no gap opens beneath it: heights run
        // from 1.6 to 8 m.
        const float height = TIER_HEIGHT * static_cast<float>(i + 1);
        // The half step gives the middle of the tier: 1.6 m behind the front for the first, 14.4 m
        // for the last. Turning the offset with the same yaw as the box keeps the tiers edge to
        // edge.
        const Vector3 offset = turn * Vector3(0, 0, TIER_DEPTH * (static_cast<float>(i) + 0.5f));
        map.Box(std::string(name) + " Tier " + std::to_string(i + 1), front + offset,
                {length, height, TIER_DEPTH}, seats, {0, yaw, 0});
    }
}

void FloodlightMast(MapBuilder& map, Vector3 base, float yawToField, const std::shared_ptr<Material>& steel,
                    const std::shared_ptr<Material>& lamp) {
    map.Cylinder("Floodlight Mast", base, 0.7f, 30.0f, steel);
    // The head starts 1 m below the top of the 30 m mast, so the two overlap and show no gap.
    map.Box("Floodlight Head", base + Vector3(0, 29.0f, 0), {7.0f, 3.0f, 0.8f}, lamp, {20, yawToField, 0});
}

void Goal(MapBuilder& map, float z, const std::shared_ptr<Material>& white) {
    // A full-size goal frame: posts 7.32 m apart, crossbar 2.44 m up.
    const float halfWidth = 3.66f, height = 2.44f, bar = 0.12f;
    map.Box("Goal Post", {-halfWidth, 0, z}, {bar, height, bar}, white);
    map.Box("Goal Post", {halfWidth, 0, z}, {bar, height, bar}, white);
    // Boxes are placed by their base, so the bar's thickness is taken off to put its top level
    // with the posts at 2.44 m. The extra width, 7.44 m in all, carries it to the posts' outer
    // faces.
    map.Box("Goal Crossbar", {0, height - bar, z}, {halfWidth * 2.0f + bar, bar, bar}, white);
}
}  // namespace

void BuildStadiumMap(Scene&) {
    MapBuilder map(SceneNames::STADIUM);
    map.Sky({0.78f, 0.86f, 0.95f}, {0.26f, 0.47f, 0.80f});
    map.Sun({48, -35, 0}, {1.0f, 0.96f, 0.88f}, 1.05f, {0.38f, 0.40f, 0.46f});

    auto grass = MapBuilder::Lit(
        Color::White(), ProceduralTextures::Stripes({0.24f, 0.55f, 0.22f}, {0.30f, 0.63f, 0.27f}, 2));
    auto track =
        MapBuilder::Lit(Color::White(), ProceduralTextures::Ground({0.66f, 0.30f, 0.22f}, 0.08f, 32, 11));
    auto concrete =
        MapBuilder::Lit(Color::White(), ProceduralTextures::Ground({0.62f, 0.62f, 0.60f}, 0.06f, 16, 12));
    auto seats = MapBuilder::Lit(
        Color::White(), ProceduralTextures::Stripes({0.16f, 0.32f, 0.62f}, {0.85f, 0.85f, 0.88f}, 8));
    auto steel = MapBuilder::Lit({0.55f, 0.57f, 0.60f});
    auto lamp = MapBuilder::Unlit({1.0f, 0.98f, 0.85f});
    auto white = MapBuilder::Lit({0.95f, 0.95f, 0.95f});
    auto orange = MapBuilder::Lit({1.0f, 0.45f, 0.08f});
    auto wall = MapBuilder::Lit({0.48f, 0.50f, 0.54f});

    // Half extents, like FIELD_X and FIELD_Z: 65 by 45 m here and 87 by 67 m for the outer edge,
    // which leaves 6 m between the stands and the walls. Full sizes below are doubled.
    const float trackX = FIELD_X + TRACK_MARGIN, trackZ = FIELD_Z + TRACK_MARGIN;
    const float standDepth = TIER_DEPTH * STAND_TIERS;
    const float outerX = trackX + standDepth + 6.0f, outerZ = trackZ + standDepth + 6.0f;

    // Layered so the finer surface lies a little above the coarser one.
    map.Ground("Apron", outerX * 2.0f, outerZ * 2.0f, 0.0f, concrete, 4.0f);
    map.Ground("Running Track", trackX * 2.0f, trackZ * 2.0f, 0.01f, track, 6.0f);
    map.Ground("Pitch", FIELD_X * 2.0f, FIELD_Z * 2.0f, 0.02f, grass, 8.0f);
    // The markings rest on the pitch's height of 0.02, so raising the pitch means raising them
    // too.
    map.Box("Halfway Line", {0, 0.02f, 0}, {FIELD_X * 2.0f, 0.01f, 0.15f}, white, {}, false);
    map.Box("Landing Pad", {0, 0.02f, 0}, {1.2f, 0.01f, 1.2f}, orange, {}, false);

    Stand(map, "North Stand", {0, 0, trackZ}, trackX * 2.0f, 0, seats);
    Stand(map, "South Stand", {0, 0, -trackZ}, trackX * 2.0f, 180, seats);
    // Turned by 90 degrees, the length runs along z, hence trackZ. The stands meet only at the
    // track's corners, leaving an open square behind each.
    Stand(map, "East Stand", {trackX, 0, 0}, trackZ * 2.0f, 90, seats);
    Stand(map, "West Stand", {-trackX, 0, 0}, trackZ * 2.0f, -90, seats);
    map.Walls(outerX, outerZ, WALL_HEIGHT, 2.0f, wall);

    // Each mast stands 4 m into one of those open corners, with its yaw facing the centre: -135
    // degrees from the +x, +z corner points towards -x, -z.
    FloodlightMast(map, {trackX + 4, 0, trackZ + 4}, -135, steel, lamp);
    FloodlightMast(map, {-trackX - 4, 0, trackZ + 4}, 135, steel, lamp);
    FloodlightMast(map, {trackX + 4, 0, -trackZ - 4}, -45, steel, lamp);
    FloodlightMast(map, {-trackX - 4, 0, -trackZ - 4}, 45, steel, lamp);

    Goal(map, FIELD_Z - 0.5f, white);
    Goal(map, -FIELD_Z + 0.5f, white);
    // Training marks on the pitch: a slalom of pylons and two hurdles to hop.
    for (int i = 0; i < 6; ++i) {
        // Alternates sides every 5 m from z = 8 to z = 33, just short of the goal at 34.5.
        const float x = (i % 2 == 0) ? -4.0f : 4.0f;
        map.Cylinder("Pylon", {x, 0.02f, 8.0f + 5.0f * static_cast<float>(i)}, 0.35f, 1.6f, orange);
    }
    for (float x : {-20.0f, 20.0f}) {
        map.Box("Hurdle Post", {x - 2.0f, 0, -12.0f}, {0.15f, 1.8f, 0.15f}, white);
        map.Box("Hurdle Post", {x + 2.0f, 0, -12.0f}, {0.15f, 1.8f, 0.15f}, white);
        // The bar spans 1.65 to 1.8 m, level with the post tops, and its 4.3 m reach a little past
        // both posts.
        map.Box("Hurdle Bar", {x, 1.65f, -12.0f}, {4.3f, 0.15f, 0.15f}, orange);
    }
    // Bounds a little outside the stadium's walls and well above its floodlights.
    MapBoundsData bounds;
    bounds._allowedDistance = 20;
    bounds._maxCamDistortionDistance = 6;
    bounds._wallHeight = 90;
    // Full length: (87 + 27) * 2 = 228 m, so 27 m beyond the wall line on each side.
    bounds._wallLengthSizePolygon = (outerX + 27.0f) * 2.0f;
    bounds._wallWidthSizePolygon = (outerZ + 27.0f) * 2.0f;
    map.Bounds(bounds, false, -3.0f);
    map.PostProcessing();
    map.DroneSounds();
    // 0.03 is the top of the landing pad, 0.02 plus its thickness of 0.01.
    map.SpawnPoint({0, 0.03f, 0}, 0);
}

}  // namespace nimbrel
