#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/ContentNames.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "race/GhostTrailColourSetter.h"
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

// Carries a ghost drone straight on at race speed, as a replay moves it between samples.
class GhostMover : public Component {
public:
    Vector3 Velocity;
    void LateUpdate() override {
        Transform* t = GetTransform();
        t->SetPosition(t->Position() + Velocity * Time::DeltaTime());
    }
};

// Seen from the pad through the drone's own FPV camera at 1280 x 720, a replayed lap's ghost 30 m ahead shows
// in its colour: the pilot can chase it.
TEST_F(TrackRender, AGhostThirtyMetresAheadShowsInTheFpvPicture) {
    _window.reset();
    _window = OpenTestWindow(1280, 720);
    ASSERT_NE(_window, nullptr);
    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    GameObject* drone = Spawner->DroneInstance();
    Camera* fpv = drone->GetComponentInChildren<Camera>();
    ASSERT_NE(fpv, nullptr);
    const Vector3 eye = fpv->GetTransform()->Position();
    Vector3 ahead = drone->GetTransform()->Forward();
    ahead = Vector3(ahead.x, 0, ahead.z).Normalized();
    const float speed = 20.0f;
    const Color colour = Ghost->GetNextTrailColor();
    auto ghostPixels = [&](const Texture2D& image) {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Color32 p = image.GetPixel32(x, y);
                const float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
                n += std::fabs(r - colour.r) < 0.25f && std::fabs(g - colour.g) < 0.25f &&
                     std::fabs(b - colour.b) < 0.25f;
            }
        return n;
    };
    Steps(1);
    auto without = engine().GetSystem<RenderSystem>().Capture();
    ASSERT_NE(without, nullptr);

    GameObject* ghost = Instantiate(RaceContent::GHOST_DRONE);
    ASSERT_NE(ghost, nullptr);
    ghost->GetComponent<GhostTrailColourSetter>()->SetColour(colour);
    // A second of flight, ending 30 m ahead of the camera at its height.
    ghost->GetTransform()->SetPositionAndRotation(eye + ahead * (30.0f - speed) + Vector3(0, 0.5f, 0),
                                                  Quaternion::LookRotation(ahead));
    ghost->AddComponent<GhostMover>()->Velocity = ahead * speed;
    for (int i = 0; i < 49; ++i) Steps(1);
    auto with = engine().GetSystem<RenderSystem>().Capture();
    ASSERT_NE(with, nullptr);
    with->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/Ghost 30 m ahead.png");
    EXPECT_NEAR(Vector3::Distance(ghost->GetTransform()->Position(), eye), 30.0f, 1.0f);
    const Vector3 onScreen = fpv->WorldToViewportPoint(ghost->GetTransform()->Position());
    EXPECT_TRUE(onScreen.x > 0 && onScreen.x < 1 && onScreen.y > 0 && onScreen.y < 1 && onScreen.z > 0);
    EXPECT_GE(ghostPixels(*with) - ghostPixels(*without), 60) << "the ghost is lost in the picture";
}

}  // namespace
