#include <cmath>

#include "content/ContentNames.h"
#include "content/MapBuilder.h"
#include "content/MapScenes.h"
#include "content/ProceduralTextures.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"

namespace nimbrel {
namespace {
constexpr float PIT_RADIUS = 105.0f;   // inner face of the cliff ring
constexpr float BENCH_RADIUS = 88.0f;  // the lower terrace inside it
constexpr int RING_SEGMENTS = 18;
constexpr float CLEAR_RADIUS = 14.0f;  // kept free around the spawn point

// Segments of a ring of rock facing the middle, with heights that vary so the rim does not look drawn by a
// ruler.
void RockRing(MapBuilder& map, const char* name, float radius, float baseHeight, float thickness,
              const std::shared_ptr<Material>& rock) {
    const float segmentWidth = 2.0f * radius * std::tan(Mathf::PI / RING_SEGMENTS) + 1.0f;
    for (int i = 0; i < RING_SEGMENTS; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / RING_SEGMENTS;
        const float a = angle * Mathf::DEG2RAD;
        const float height = baseHeight * (0.8f + 0.4f * std::fabs(std::sin(a * 2.3f + 0.7f)));
        const Vector3 base{std::sin(a) * (radius + thickness * 0.5f), 0,
                           std::cos(a) * (radius + thickness * 0.5f)};
        map.Box(name, base, {segmentWidth, height, thickness}, rock, {0, angle, 0});
    }
}

struct Pillar {
    float x, z, width, height, yaw, lean;
};
// Placed by hand around the pit floor, none inside the clear circle around the spawn.
constexpr Pillar PILLARS[] = {
    {22, 30, 6, 16, 15, 4},  {-30, 10, 5, 11, 40, -6},  {35, -18, 8, 21, 70, 3}, {-40, -30, 7, 14, 10, 8},
    {14, -44, 4, 9, 55, -3}, {-12, 58, 9, 24, 25, 2},   {55, 40, 6, 12, 80, -7}, {-62, 8, 7, 18, 5, 5},
    {48, -55, 5, 10, 35, 6}, {-20, -62, 8, 15, 60, -4}, {70, 0, 6, 13, 20, 3},   {-50, 55, 5, 9, 45, -5},
};
struct Boulder {
    float x, z, radius;
};
constexpr Boulder BOULDERS[] = {{16, 12, 1.6f}, {-18, 10, 2.2f}, {10, -22, 1.4f}, {-25, -14, 2.8f},
                                {30, 5, 1.9f},  {-6, 32, 2.4f},  {40, 25, 1.5f},  {-35, 40, 3.0f}};
}  // namespace

void BuildQuarryMap(Scene&) {
    MapBuilder map(SceneNames::QUARRY);
    const Color dust{0.80f, 0.74f, 0.64f};
    map.Sky(dust, {0.42f, 0.58f, 0.78f});
    map.Sun({38, 60, 0}, {1.0f, 0.90f, 0.75f}, 1.1f, {0.42f, 0.38f, 0.34f}, dust, 70.0f, 320.0f);

    auto gravel =
        MapBuilder::Lit(Color::White(), ProceduralTextures::Ground({0.58f, 0.52f, 0.44f}, 0.14f, 32, 21));
    auto rock =
        MapBuilder::Lit(Color::White(), ProceduralTextures::Ground({0.55f, 0.48f, 0.40f}, 0.20f, 0, 22));
    auto darkRock =
        MapBuilder::Lit(Color::White(), ProceduralTextures::Ground({0.40f, 0.36f, 0.32f}, 0.18f, 0, 23));
    auto water = MapBuilder::Lit({0.18f, 0.36f, 0.42f});
    auto timber = MapBuilder::Lit({0.45f, 0.32f, 0.20f});
    auto rust = MapBuilder::Lit({0.62f, 0.30f, 0.14f});
    auto marker = MapBuilder::Lit({1.0f, 0.82f, 0.10f});

    map.Ground("Pit Floor", 260.0f, 260.0f, 0.0f, gravel, 6.0f);
    RockRing(map, "Cliff", PIT_RADIUS, 28.0f, 14.0f, rock);
    RockRing(map, "Bench", BENCH_RADIUS, 9.0f, 17.0f, darkRock);
    map.Box("Landing Pad", {0, 0.0f, 0}, {1.2f, 0.02f, 1.2f}, marker, {}, false);

    for (const Pillar& p : PILLARS)
        map.Box("Rock Pillar", {p.x, -0.5f, p.z}, {p.width, p.height, p.width * 0.8f}, rock,
                {p.lean, p.yaw, 0});
    for (const Boulder& b : BOULDERS) map.Sphere("Boulder", {b.x, b.radius * 0.7f, b.z}, b.radius, darkRock);

    // Haul ramps rising towards the bench, and a flooded corner of the pit floor.
    map.Box("Haul Ramp", {0, -1.0f, -62.0f}, {10.0f, 2.0f, 40.0f}, gravel, {-12, 180, 0});
    map.Box("Haul Ramp", {65.0f, -1.0f, -20.0f}, {10.0f, 2.0f, 36.0f}, gravel, {-13, 100, 0});
    map.Box("Flooded Bed", {-45.0f, 0.0f, -45.0f}, {34.0f, 0.03f, 22.0f}, water, {0, 30, 0}, false);

    // A conveyor trestle across the pit: fly under its belt or between its legs.
    const float trestleZ = 24.0f, belt = 7.0f;
    for (int i = 0; i < 6; ++i) {
        const float x = -45.0f + 18.0f * static_cast<float>(i);
        map.Box("Trestle Leg", {x - 1.5f, 0, trestleZ}, {0.5f, belt, 0.5f}, rust);
        map.Box("Trestle Leg", {x + 1.5f, 0, trestleZ}, {0.5f, belt, 0.5f}, rust);
    }
    map.Box("Conveyor Belt", {0, belt, trestleZ}, {96.0f, 1.2f, 3.6f}, timber);
    map.Box("Crusher House", {44.0f, 0, trestleZ + 6.0f}, {12.0f, 12.0f, 10.0f}, rust);

    // Marker poles along the pit floor for judging distance.
    for (int i = -3; i <= 3; ++i)
        if (i != 0)
            map.Cylinder("Marker Pole", {CLEAR_RADIUS * static_cast<float>(i), 0, -8.0f}, 0.15f, 3.0f,
                         marker);
    // A twelve-sided ring of bounds beyond the cliffs.
    MapBoundsData bounds;
    bounds._allowedDistance = 25;
    bounds._maxCamDistortionDistance = 8;
    bounds._wallHeight = 120;
    bounds._wallCountRegPolygon = 12;
    bounds._inRadius = PIT_RADIUS + 30.0f;
    map.Bounds(bounds, true, -3.0f);
    map.PostProcessing();
    map.DroneSounds();
    map.SpawnPoint({0, 0.02f, 0}, 0);
}

}  // namespace nimbrel
