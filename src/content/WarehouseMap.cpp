/*
 * Assembles the warehouse hall from boxes placed through a single MapBuilder: light and materials
 * first, then the shell, the structure, the racking and containers, and last the bounds and the
 * spawn point. The hall is centred on the origin with the floor at height zero, and most
 * placements derive from its half sizes. The y given to a box is its underside, which is why
 * stacked pieces add the height of what they rest on.
 */
#include "content/ContentNames.h"
#include "content/MapBuilder.h"
#include "content/MapScenes.h"
#include "content/ProceduralTextures.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {
// Half sizes, so the hall runs from -60 to 60 along X and from -40 to 40 along Z.
constexpr float HALF_X = 60.0f;
constexpr float HALF_Z = 40.0f;
constexpr float HEIGHT = 14.0f;
constexpr float TRUSS_HEIGHT = 11.5f;
constexpr float PILLAR_SPACING = 20.0f;
constexpr float RACK_HEIGHT = 6.0f;
constexpr int RACK_LEVELS = 3;
constexpr float CONTAINER_LENGTH = 12.2f;
constexpr float CONTAINER_WIDTH = 2.44f;
constexpr float CONTAINER_HEIGHT = 2.6f;

// One run of pallet racking along X: uprights every bay, shelf boards at each level, crates on some shelves.
void Rack(MapBuilder& map, float z, float fromX, int bays, const std::shared_ptr<Material>& steel,
          const std::shared_ptr<Material>& board, const std::shared_ptr<Material>& crate) {
    const float bay = 3.0f, depth = 1.2f;
    // Runs to bays inclusive, since a row of 14 bays needs 15 pairs of uprights to close both
    // ends.
    for (int i = 0; i <= bays; ++i) {
        const float x = fromX + bay * static_cast<float>(i);
        map.Box("Rack Upright", {x, 0, z - depth * 0.5f}, {0.12f, RACK_HEIGHT, 0.12f}, steel);
        map.Box("Rack Upright", {x, 0, z + depth * 0.5f}, {0.12f, RACK_HEIGHT, 0.12f}, steel);
    }
    const float length = bay * static_cast<float>(bays);
    for (int level = 1; level <= RACK_LEVELS; ++level) {
        // The extra half in the divisor keeps the top shelf below the upright tops: with height 6
        // and three levels the shelves sit at about 1.71, 3.43 and 5.14.
        const float y = RACK_HEIGHT * static_cast<float>(level) / (RACK_LEVELS + 0.5f);
        map.Box("Rack Shelf", {fromX + length * 0.5f, y, z}, {length, 0.08f, depth}, board);
        // Leaves gaps in a fixed pattern instead of a random one, so the map is the same on every
        // build. Level 1 skips bays 3, 7 and 11, level 2 skips 2, 6 and 10, and level 3 skips 1,
        // 5, 9 and 13.
        for (int i = 0; i < bays; ++i)
            if ((i * 7 + level * 3) % 4 != 0)
                map.Box("Crate", {fromX + bay * (static_cast<float>(i) + 0.5f), y + 0.08f, z},
                        {1.1f, 0.9f, 1.0f}, crate);
    }
}

// The length runs along X at yaw 0 and along Z at yaw 90; base is the centre of the underside.
void Container(MapBuilder& map, Vector3 base, float yaw, const std::shared_ptr<Material>& paint) {
    map.Box("Container", base, {CONTAINER_LENGTH, CONTAINER_HEIGHT, CONTAINER_WIDTH}, paint, {0, yaw, 0});
}
}  // namespace

void BuildWarehouseMap(Scene&) {
    MapBuilder map(SceneNames::WAREHOUSE);
    map.Sky({0.70f, 0.72f, 0.75f}, {0.45f, 0.52f, 0.62f});
    // High sun through the roof lights; the roof itself casts no shadow so the hall is lit like daylight.
    map.Sun({70, 25, 0}, {1.0f, 0.97f, 0.92f}, 0.9f, {0.46f, 0.46f, 0.48f});

    auto floor = MapBuilder::Lit(
        Color::White(), ProceduralTextures::Checker({0.50f, 0.50f, 0.50f}, {0.56f, 0.56f, 0.55f}, 2));
    auto wall = MapBuilder::Lit(
        Color::White(), ProceduralTextures::Stripes({0.62f, 0.64f, 0.66f}, {0.56f, 0.58f, 0.60f}, 16));
    auto steel = MapBuilder::Lit({0.28f, 0.38f, 0.58f});
    auto beam = MapBuilder::Lit({0.85f, 0.55f, 0.10f});
    auto board = MapBuilder::Lit({0.60f, 0.46f, 0.30f});
    auto crate = MapBuilder::Lit({0.72f, 0.58f, 0.38f});
    auto lamp = MapBuilder::Unlit({1.0f, 1.0f, 0.92f});
    auto marking = MapBuilder::Lit({0.95f, 0.80f, 0.10f});
    // Indexed directly by the container calls below, so removing or reordering an entry recolours
    // or breaks them.
    const std::shared_ptr<Material> paints[] = {MapBuilder::Lit({0.70f, 0.16f, 0.12f}),
                                                MapBuilder::Lit({0.12f, 0.30f, 0.62f}),
                                                MapBuilder::Lit({0.18f, 0.50f, 0.26f})};

    map.Ground("Floor", HALF_X * 2.0f, HALF_Z * 2.0f, 0.0f, floor, 4.0f);
    map.Walls(HALF_X, HALF_Z, HEIGHT, 1.0f, wall);
    // Two units larger than the hall in each direction, so it reaches one unit past the inner size
    // on every side and leaves no gap above the walls.
    GameObject* roof =
        map.Box("Roof", {0, HEIGHT, 0}, {HALF_X * 2.0f + 2.0f, 0.5f, HALF_Z * 2.0f + 2.0f}, wall);
    roof->GetComponent<MeshRenderer>()->SetCastShadows(ShadowCastingMode::OFF);

    // Aisle markings along the middle, where the drone starts.
    map.Box("Aisle Line", {-2.0f, 0.0f, 0}, {0.12f, 0.02f, HALF_Z * 2.0f - 4.0f}, marking, {}, false);
    map.Box("Aisle Line", {2.0f, 0.0f, 0}, {0.12f, 0.02f, HALF_Z * 2.0f - 4.0f}, marking, {}, false);
    // Centred on the origin, directly under the spawn point.
    map.Box("Landing Pad", {0, 0.0f, 0}, {1.2f, 0.02f, 1.2f}, marking, {}, false);

    // Columns on a grid, trusses across the hall with a lamp under each.
    for (float x = -HALF_X + PILLAR_SPACING; x < HALF_X; x += PILLAR_SPACING)
        for (float z : {-HALF_Z * 0.5f, HALF_Z * 0.5f})
            map.Box("Column", {x, 0, z}, {0.6f, HEIGHT, 0.6f}, steel);
    // Steps through x = -40, -20, 0, 20 and 40, the same positions as the columns, so each truss
    // rests over a pair of them. The strict comparison stops before the wall at 60.
    for (float x = -HALF_X + PILLAR_SPACING; x < HALF_X; x += PILLAR_SPACING) {
        map.Box("Truss", {x, TRUSS_HEIGHT, 0}, {0.4f, 0.8f, HALF_Z * 2.0f}, beam);
        map.Box("Truss Brace", {x, TRUSS_HEIGHT - 1.5f, 0}, {0.25f, 0.25f, HALF_Z * 2.0f}, beam);
        // Each lamp spans 11.15 to 11.35 in height, just under the truss at 11.5 and well above
        // the brace, which ends at 10.25.
        for (float z : {-HALF_Z * 0.5f, 0.0f, HALF_Z * 0.5f})
            map.Box("Lamp", {x, TRUSS_HEIGHT - 0.35f, z}, {1.6f, 0.2f, 0.5f}, lamp, {}, false);
    }

    // Racking along the east half, containers in the west half, a clear aisle in between.
    for (float z : {-30.0f, -22.0f, 22.0f, 30.0f}) Rack(map, z, 10.0f, 14, steel, board, crate);
    Container(map, {-30.0f, 0, -28.0f}, 0, paints[0]);
    Container(map, {-30.0f, 0, -24.0f}, 0, paints[1]);
    // Bridges the two containers below. Their centres are 4 apart and each is 2.44 wide, so the
    // gap is 1.56 and the upper one rests on about 0.44 of each.
    Container(map, {-30.0f, CONTAINER_HEIGHT, -26.0f}, 0, paints[2]);
    Container(map, {-44.0f, 0, 12.0f}, 90, paints[1]);
    Container(map, {-40.0f, 0, 12.0f}, 90, paints[2]);
    // The same bridging stack turned by 90 degrees, so here the two lower containers are spaced
    // along X.
    Container(map, {-42.0f, CONTAINER_HEIGHT, 12.0f}, 90, paints[0]);
    Container(map, {-18.0f, 0, 28.0f}, 20, paints[0]);
    Container(map, {-50.0f, 0, -8.0f}, 0, paints[2]);
    // Bounds just outside the hall: reached only by a drone that got through its walls or roof.
    MapBoundsData bounds;
    bounds._allowedDistance = 2.5f;
    bounds._maxCamDistortionDistance = 1;
    bounds._wallHeight = HEIGHT + 6.0f;
    // Four units beyond the hall on each side, giving 128 by 88. Derived from the half sizes so
    // the bounds follow if the hall is resized.
    bounds._wallLengthSizePolygon = (HALF_X + 4.0f) * 2.0f;
    bounds._wallWidthSizePolygon = (HALF_Z + 4.0f) * 2.0f;
    map.Bounds(bounds, false, -3.0f);
    map.PostProcessing();
    map.DroneSounds();
    // The height equals the landing pad's thickness, so the spawn point lies on its top face, not
    // inside it.
    map.SpawnPoint({0, 0.02f, 0}, 0);
}

}  // namespace nimbrel
