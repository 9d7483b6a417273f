/*
 * Checks the map catalogue against the registered scenes, then loads each map and probes it with
 * raycasts and object counts. Content is registered before each test, because both the catalogue
 * check and Load look scenes up by name. Load asks for single mode, so that the map under test is
 * the one the searches see.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "core/Maps.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

class MapScenesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterContent();
    }
    void TearDown() override {
        EngineTest::TearDown();
        RenderSettings::Reset();
    }
    // The load is asynchronous, so two frames run before the lookup. The result is handed back
    // unchecked and the caller asserts on it.
    Scene* Load(const std::string& name) {
        SceneManager::LoadSceneAsync(name, LoadSceneMode::SINGLE);
        Frames(2, 0.02f);
        return SceneManager::GetSceneByName(name);
    }
};

TEST_F(MapScenesTest, CatalogueListsEveryMapWithItsTilePicture) {
    const Maps maps = CreateMapCatalogue();
    ASSERT_EQ(maps.Data.size(), 3u);
    EXPECT_NE(maps.Find(SceneNames::STADIUM), nullptr);  // the training map
    for (const Map& map : maps.Data) {
        SCOPED_TRACE(map.BuildSceneName);
        EXPECT_TRUE(SceneManager::HasScene(map.BuildSceneName));
        EXPECT_FALSE(map.IsHidden);
        ASSERT_NE(map.MapSprite, nullptr);
        EXPECT_GE(map.MapSprite->NativeSize().x, 1.0f);
        // Names end up in folder paths of tracks, highscores and ghosts.
        EXPECT_EQ(map.BuildSceneName.find_first_of("/\\."), std::string::npos);
    }
}

// Every map is somewhere to fly: solid ground under a clear spawn point, walls all round, lit, with
// obstacles.
TEST_F(MapScenesTest, EveryMapHasGroundWallsLightAndAClearSpawnPoint) {
    // Data is a data member, so the loop's reference keeps a catalogue returned by value alive
    // until the last map.
    for (const Map& map : CreateMapCatalogue().Data) {
        SCOPED_TRACE(map.BuildSceneName);
        ASSERT_NE(Load(map.BuildSceneName), nullptr);
        GameObject* spawn = GameObject::Find(SPAWN_POINT_NAME);
        ASSERT_NE(spawn, nullptr);
        const Vector3 start = spawn->GetTransform()->Position();
        EXPECT_LT(start.Magnitude(), 0.1f);  // the drone appears at the origin

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(start + Vector3(0, 5, 0), Vector3::Down(), hit, 20.0f));
        EXPECT_NEAR(hit.Point.y, 0.0f, 0.05f);
        // Nothing within a few metres of the start, and a wall somewhere out in every direction.
        const Vector3 eye = start + Vector3(0, 1.0f, 0);
        // Sixteen steps of PI / 8 make a full circle: i = 0 looks along +z and i = 4 along +x.
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * Mathf::PI / 8.0f;
            const Vector3 direction{std::sin(a), 0, std::cos(a)};
            EXPECT_FALSE(Physics::Raycast(eye, direction, 6.0f)) << "blocked towards " << i;
            // Cast from 13 above the start, so only something that reaches this height counts as a
            // wall.
            EXPECT_TRUE(Physics::Raycast(eye + Vector3(0, 12.0f, 0), direction, 400.0f))
                << "open towards " << i;
        }
        // Reads as an implication: the second half is true for the other maps, so only the
        // warehouse needs a hit overhead.
        EXPECT_TRUE(Physics::Raycast(eye, Vector3::Up(), 400.0f) ||
                    map.BuildSceneName != SceneNames::WAREHOUSE)
            << "the warehouse has a roof";
        EXPECT_NE(Light::Sun(), nullptr);
        EXPECT_GE(FindObjectsOfType<Collider>().size(), 25u);
        EXPECT_GE(FindObjectsOfType<MeshRenderer>().size(), 40u);
    }
}

}  // namespace
