#include <gtest/gtest.h>

#include <set>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/MapTiles.h"
#include "core/SceneLoadManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/render/RenderFixture.h"

namespace nimbrel::testing {
namespace {

class MapRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RegisterContent();
        Loader = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        Loader->SetMaps(CreateMapCatalogue());
        Spawner = GameObject::Create("SpawnDroneManager")->AddComponent<SpawnDroneManager>();
    }
    static int DistinctColours(const Texture2D& image) {
        std::set<uint32_t> colours;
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
        return n ? static_cast<float>(sum / n) : 0.0f;
    }

    SceneLoadManager* Loader = nullptr;
    SpawnDroneManager* Spawner = nullptr;
};

TEST_F(MapRender, TilePicturesComeFromTheMapsThemselves) {
    for (const Map& map : Loader->Maps().Data) {
        SCOPED_TRACE(map.BuildSceneName);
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
