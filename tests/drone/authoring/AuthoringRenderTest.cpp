// The icon of the shipped drone, and the mirror camera, drawn with the software renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/DroneIconStudio.h"
#include "drone/authoring/CameraFlip.h"
#include "drone/authoring/DirectoryNPaths.h"
#include "drone/authoring/ImageSnapperForAssembly.h"
#include "engine/io/AppPaths.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFixture.h"
#include "support/DataPackageCopy.h"

namespace nimbrel::testing {
namespace {

namespace fs = std::filesystem;

// Renders against a private copy of the data package, so that saving icons does not touch the
// shipped files.
class AuthoringRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The simulator's data root and the authored package are the same private copy.
        SetApplicationDataPathOverride((fs::path(PersistentDataParent()) / "Application").string());
    }
    void TearDown() override {
        // The override is global and would otherwise still point at this test's copy when another
        // test runs.
        SetApplicationDataPathOverride("");
        RenderTest::TearDown();
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so the copy exists
    // whenever the override points into it.
    DataPackageCopy Data;
};

// Counts fully opaque pixels in a rectangle whose right and lower limits, x1 and y1, are excluded.
int OpaqueIn(const Texture2D& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += image.GetPixel32(x, y).a == 255 ? 1 : 0;
    return n;
}

TEST_F(AuthoringRenderTest, TheShippedDroneGetsAnIconWithTheDroneInTheMiddleOnTransparency) {
    DroneIconStudio studio = DroneIconStudio::Build();
    ASSERT_NE(studio.Drone, nullptr);
    Frame();
    Frame();
    Frame();
    const std::string path = studio.Snapper->TakeHiResShot();
    ASSERT_EQ(path, DirectoryNPaths::QuadAssembledIcons() + "/Default5inch_icon.png");

    std::shared_ptr<Texture2D> icon = Texture2D::LoadFromFile(path);
    ASSERT_NE(icon, nullptr);
    Keep(*icon);
    ASSERT_EQ(icon->Width(), 640);
    ASSERT_EQ(icon->Height(), 480);
    // The drone fills most of the middle; the corners show nothing at all.
    EXPECT_GT(OpaqueIn(*icon, 220, 140, 420, 340), 200 * 200 / 2);
    // Side of the squares checked in each corner; the far ones start at 640 - 48 = 592 and 480 -
    // 48 = 432.
    constexpr int CORNER = 48;
    for (int cx : {0, 640 - CORNER})
        for (int cy : {0, 480 - CORNER}) {
            SCOPED_TRACE(::testing::Message() << "corner " << cx << "," << cy);
            // Any alpha above zero counts here, so a faint half-transparent pixel in a corner
            // fails too.
            int visible = 0;
            for (int y = cy; y < cy + CORNER; ++y)
                for (int x = cx; x < cx + CORNER; ++x) visible += icon->GetPixel32(x, y).a > 0 ? 1 : 0;
            EXPECT_EQ(visible, 0);
        }

    // A second shot keeps the first icon unless asked to replace it.
    std::string before;
    ASSERT_TRUE(FileSystem::ReadAllText(path, before));
    // Without the drone the next shot is a different picture, so a replaced file can be told from
    // a kept one.
    Destroy(studio.Drone);
    // One more frame lets the removal take effect before the shot.
    Frame();
    LogCapture log;
    // An empty path tells the caller that nothing was written.
    EXPECT_EQ(studio.Snapper->TakeHiResShot(), "");
    EXPECT_TRUE(log.Contains("exists already and is kept"));
    std::string after;
    ASSERT_TRUE(FileSystem::ReadAllText(path, after));
    EXPECT_EQ(after, before);
    studio.Snapper->ReplaceExisting = true;
    EXPECT_EQ(studio.Snapper->TakeHiResShot(), path);
    ASSERT_TRUE(FileSystem::ReadAllText(path, after));
    EXPECT_NE(after, before);
}

TEST_F(AuthoringRenderTest, TheMirrorCameraShowsTheLeftOnTheRightAndKeepsFacesVisible) {
    GameObject* cube = CreateMeshObject("Left Cube", Mesh::CreateBox(), Unlit(Color::Red()));
    cube->GetTransform()->SetPosition({-1.5f, 0.0f, 5.0f});
    GameObject* eye = MakeCamera({0.0f, 0.0f, 0.0f});

    // Counts strongly red pixels in one half of the image, with the middle column belonging to the
    // right half.
    auto redHalf = [](const Texture2D& image, bool right) {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = right ? image.Width() / 2 : 0; x < (right ? image.Width() : image.Width() / 2); ++x)
                n += image.GetPixel32(x, y).r > 200 ? 1 : 0;
        return n;
    };
    std::shared_ptr<Texture2D> plain = Frame();
    // Also guards the later comparison: with no red pixels here, both counts could be zero and
    // still agree.
    EXPECT_GT(redHalf(*plain, false), 100);
    EXPECT_EQ(redHalf(*plain, true), 0);

    eye->AddComponent<CameraFlip>();
    std::shared_ptr<Texture2D> mirrored = Frame();
    Keep(*mirrored);
    EXPECT_EQ(redHalf(*mirrored, false), 0);
    // The same amount of red: the faces turned towards the camera still pass the culling.
    EXPECT_NEAR(redHalf(*mirrored, true), redHalf(*plain, false), redHalf(*plain, false) / 20);
    // Mirroring reverses the winding of the triangles, so culling is inverted while this camera
    // draws. The setting is global and must be back to normal after the frame.
    EXPECT_FALSE(Graphics::InvertCulling());
}

}  // namespace
}  // namespace nimbrel::testing
