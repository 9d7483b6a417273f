#include <gtest/gtest.h>

#include <algorithm>

#include "content/ContentNames.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "race/RaceFixture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 360;

// Each map's first race seen from its start: the gates, their direction icons and the racing line ahead.
class TrackRender : public RaceTest {
protected:
    void SetUp() override {
        RenderQuality::Reset();
        RenderSettings::Reset();
        RaceTest::SetUp();
        _window = OpenTestWindow(WIDTH, HEIGHT);
        ASSERT_NE(_window, nullptr) << "no GL ES 3 context: SDL_VIDEODRIVER=offscreen needs Mesa's EGL";
        // Made on first use: from now on every frame is drawn.
        engine().GetSystem<RenderSystem>();
    }
    void TearDown() override {
        RaceTest::TearDown();
        _window.reset();
        RenderQuality::Reset();
        RenderSettings::Reset();
    }
    std::unique_ptr<Window> _window;
};

TEST_F(TrackRender, EachMapsFirstRaceFromTheStartPose) {
    const std::pair<const char*, const char*> races[] = {{SceneNames::STADIUM, "Stadium Loop"},
                                                         {SceneNames::QUARRY, "Quarry Canyon"},
                                                         {SceneNames::WAREHOUSE, "Warehouse Oval"}};
    for (const auto& [map, track] : races) {
        SCOPED_TRACE(map);
        LoadMap(map);
        ASSERT_TRUE(Generate(map, track));
        const TrackData& data = *Generator->TrackData();
        // Where the pilot's eyes are at the start: a little above the drone, level, along its nose.
        const Vector3 start = data.DronePosition.ToVector3();
        const Vector3 nose = data.DroneRotation.ToQuaternion() * Vector3::Forward();
        GameObject* eye = GameObject::Create("Start View");
        eye->GetTransform()->SetPosition(start + Vector3(0, 1.5f, 0));
        eye->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3(nose.x, -0.06f, nose.z)));
        Camera* camera = eye->AddComponent<Camera>();
        camera->SetFieldOfView(75.0f);
        camera->SetNearClipPlane(0.05f);
        camera->SetDepth(10);
        for (int i = 0; i < 10; ++i) Steps(1);
        Steps(1);
        auto image = engine().GetSystem<RenderSystem>().Capture();
        ASSERT_NE(image, nullptr);
        image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/race/" + map + " - " + track + ".png");

        // The start gate stands 12 m ahead in the middle of the picture; its strong colours stand out from
        // maps painted in greys, sand and grass.
        int gatePixels = 0;
        for (int y = HEIGHT / 4; y < HEIGHT * 3 / 4; ++y)
            for (int x = WIDTH * 3 / 8; x < WIDTH * 5 / 8; ++x) {
                const Color32 p = image->GetPixel32(x, y);
                const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
                gatePixels += high - low > 90;
            }
        EXPECT_GT(gatePixels, 200) << "no gate in view";
        Destroy(eye);
        Generator->DestroyTrack(false);
        Loader->UnloadScene(map);
        Seconds(1.5f);
    }
}

}  // namespace
