/*
 * Renders every map in the loader's list and checks that the pictures show something, once through
 * the drone's camera and once as menu tiles. The fixture creates the flight managers on top of the
 * render test and offers two measures, the number of distinct colours and the mean brightness of a
 * band of rows. The flight test loads one map at a time and unloads it before the next, so each
 * picture shows a single map. Both tests keep their pictures under the map's scene name for a look
 * by eye.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/MapTiles.h"
#include "core/SceneLoadManager.h"
#include "drone/RatesManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/camera/CameraModule.h"
#include "drone/electronics/SimpleParts.h"
#include "engine/render/RenderFixture.h"
#include "support/DataPackageCopy.h"
#include "support/FlightManagers.h"

namespace nimbrel::testing {
namespace {

class MapRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        FlightManagers managers = FlightManagers::Create();
        Loader = managers.Loader;
        Spawner = managers.Spawner;
    }
    static int DistinctColours(const Texture2D& image) {
        std::set<uint32_t> colours;
        // Packs the three channels into one number, so (1, 2, 3) becomes 0x010203. Alpha is left
        // out and cannot make two equal colours count as different.
        for (const Color32& p : image.GetPixels32()) colours.insert(p.r << 16 | p.g << 8 | p.b);
        return static_cast<int>(colours.size());
    }
    // Mean brightness of a band of rows, 0..255.
    static float Brightness(const Texture2D& image, int fromRow, int toRow) {
        double sum = 0;
        int n = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < image.Width(); ++x, ++n) {
                Color32 p = image.GetPixel32(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        // toRow is exclusive, and an empty band gives 0 instead of a division by zero.
        return n ? static_cast<float>(sum / n) : 0.0f;
    }

    static Camera* DroneCamera(GameObject* drone) { return FlightManagers::DroneCamera(drone); }

    DataPackageCopy Data;
    SceneLoadManager* Loader = nullptr;
    SpawnDroneManager* Spawner = nullptr;
};

// Each map loaded as a flight loads it: the drone appears and its camera shows the map around it.
TEST_F(MapRender, EveryMapSeenFromTheDroneCamera) {
    for (const Map& map : Loader->Maps().Data) {
        SCOPED_TRACE(map.BuildSceneName);
        Loader->LoadScene(map.BuildSceneName, LoadSceneMode::ADDITIVE);
        for (int i = 0; i < 60; ++i) Frame();
        GameObject* drone = Spawner->DroneInstance();
        ASSERT_NE(drone, nullptr);
        Camera* camera = DroneCamera(drone);
        ASSERT_NE(camera, nullptr) << "the drone carries no camera module";
        EXPECT_LT(drone->GetTransform()->Position().y, 0.5f);  // standing on the ground, not fallen through
        EXPECT_GT(drone->GetTransform()->Position().y, -0.1f);

        auto image = Frame();
        Keep(*image, "_" + map.BuildSceneName);
        EXPECT_GE(DistinctColours(*image), 40) << "a flat or blank picture";
        // The camera tilts up, but the ground still fills the bottom rows and differs from what is above.
        EXPECT_GT(std::abs(Brightness(*image, 0, HEIGHT / 8) - Brightness(*image, HEIGHT * 7 / 8, HEIGHT)),
                  4.0f);

        Loader->UnloadScene(map.BuildSceneName);
        // The drone must be gone before the next map loads, or the next round could pick up the
        // old one.
        for (int i = 0; i < 80; ++i) Frame();
        EXPECT_EQ(Spawner->DroneInstance(), nullptr);
    }
}

TEST_F(MapRender, TilePicturesComeFromTheMapsThemselves) {
    for (const Map& map : Loader->Maps().Data) {
        SCOPED_TRACE(map.BuildSceneName);
        // Needs only the scene name: the test loads no map and spawns no drone for it.
        std::shared_ptr<Texture2D> tile = MapTiles::Render(map.BuildSceneName);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Width(), MapTiles::WIDTH);
        EXPECT_EQ(tile->Height(), MapTiles::HEIGHT);
        Keep(*tile, "_" + map.BuildSceneName);
        EXPECT_GE(DistinctColours(*tile), 60);
    }
}

}  // namespace
}  // namespace nimbrel::testing
