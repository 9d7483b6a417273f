/*
 * Checks that quality, fog and material settings reach the drawn picture, by changing them between
 * frames and reading pixels or GL texture state. Most scenes are a few flat shapes in front of one
 * camera, with sample points found by projecting world positions or by fixed offsets from the
 * centre. The settings are global: the fixture resets RenderQuality and RenderSettings around each
 * test, but a flag set on Graphics is put back by the test that uses it. Changes are made while
 * the engine is running, so each one must take effect by the next frame or read.
 */
#include "RenderFixture.h"
#include "engine/render/GL.h"

namespace nimbrel::testing {
namespace {

using Quality = RenderTest;

// Counts greys between 21 and 234 in the red channel. This measures edge smoothing only in a scene
// of pure black and white, where a grey can come from nothing but a partly covered pixel.
int PartialEdgePixels(const Texture2D& image) {
    int partial = 0;
    for (const Color32& p : image.GetPixels32())
        if (p.r > 20 && p.r < 235) ++partial;
    return partial;
}

TEST_F(Quality, AntiAliasingSmoothsEdgesAndCanChangeWhileRunning) {
    MakeCamera({0, 0, 0}, {}, Color::Black());
    GameObject* box = MakeBox({0, 0, 6}, Color::White(), {2, 2, 0.1f});
    // A tilt of 17 degrees makes the edges cut across pixels; edges in line with the pixel grid
    // could look the same with and without multisampling.
    box->GetTransform()->SetEulerAngles({0, 0, 17});

    auto hard = Frame();
    EXPECT_EQ(PartialEdgePixels(*hard), 0) << "without multisampling every pixel is in or out";
    RenderQuality::SetAntiAliasing(4);
    auto smooth = Frame();
    Keep(*smooth);
    EXPECT_GT(PartialEdgePixels(*smooth), 20);
    RenderQuality::SetAntiAliasing(8);  // more than llvmpipe offers: clamped, still drawn
    EXPECT_GT(PartialEdgePixels(*Frame()), 20);
    RenderQuality::SetAntiAliasing(3);  // not a sample count: ignored
    // The setting keeps the requested 8 even where the device draws with fewer samples, and the
    // refused 3 leaves it untouched.
    EXPECT_EQ(RenderQuality::AntiAliasing(), 8);
    RenderQuality::SetAntiAliasing(0);
    // Going back to 0 must bring the hard edges back, not leave the multisampled buffer in use.
    EXPECT_EQ(PartialEdgePixels(*Frame()), 0);
}

TEST_F(Quality, RenderScaleSizesTheScreenBuffer) {
    Camera* camera = MakeCamera({0, 0, 0}, {}, Color::Blue())->GetComponent<Camera>();
    RenderQuality::SetRenderScale(0.5f);
    auto shown = Frame();
    // Frame() returned the window's picture; this reads the buffer the cameras draw into, which is
    // 80 by 60 at half scale.
    auto image = renderer().Capture(renderer().ScreenBuffer());
    EXPECT_EQ(image->Width(), WIDTH / 2);
    EXPECT_EQ(image->Height(), HEIGHT / 2);
    // Camera pixel sizes follow the buffer, not the window, so screen points from the camera
    // shrink with the scale too.
    EXPECT_EQ(camera->PixelWidth(), WIDTH / 2);
    EXPECT_TRUE(Near(image->GetPixel32(3, 3), C32(Color::Blue())));
    // The window still gets a picture of its own size, the smaller one scaled up.
    EXPECT_EQ(shown->Width(), WIDTH);
    EXPECT_EQ(shown->Height(), HEIGHT);
    EXPECT_TRUE(Near(shown->GetPixel32(WIDTH - 3, HEIGHT - 3), C32(Color::Blue())));
    RenderQuality::SetRenderScale(0.0f);  // unusable: kept
    EXPECT_FLOAT_EQ(RenderQuality::RenderScale(), 0.5f);
}

// A cube floats over the ground under a sun straight above; the ground below it is in shadow only when both
// the light and the quality settings allow shadows.
TEST_F(Quality, ShadowsFollowTheLightAndTheQualitySettings) {
    auto ground = Material::Create(Shader::LIT);
    ground->SetColor(Color::White());
    CreateMeshObject("Ground", Mesh::CreatePlane(40, 40), ground);
    // The cube's centre is raised to y = 3, so it spans y from 2 to 4 and, under a vertical sun,
    // shades x and z from -1 to 1 on the ground.
    GameObject* cube = CreateMeshObject("Cube", Mesh::CreateBox({2, 2, 2}), ground);
    cube->GetTransform()->SetPosition({0, 3, 0});
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->GetTransform()->SetEulerAngles({90, 0, 0});
    Light* sun = sunObject->AddComponent<Light>();
    // From here the line to the origin is at height 0.75 when it reaches z = -1, well below the
    // cube's underside at 2, so the shaded ground is seen and not the cube.
    Camera* camera = MakeCamera({0, 6, -8}, {}, Color::Black())->GetComponent<Camera>();
    camera->GetTransform()->LookAt({0, 0, 0});

    // Projects a ground point and reads its red channel, which can stand for brightness because
    // the ground is white. The camera must not move between the frame and the call.
    auto groundBrightness = [&](const std::shared_ptr<Texture2D>& image, Vector3 at) {
        Vector3 s = camera->WorldToScreenPoint(at);
        return static_cast<int>(image->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y)).r);
    };
    struct Case {
        LightShadows light;
        ShadowQuality quality;
        ShadowResolution resolution;
        bool shadowed;
    };
    // Soft light with HARD_ONLY still has to cast a shadow. The last two rows switch shadows off
    // from one side each, and the resolution varies along the way without changing what is
    // expected.
    const Case cases[] = {
        {LightShadows::HARD, ShadowQuality::ALL, ShadowResolution::LOW, true},
        {LightShadows::SOFT, ShadowQuality::HARD_ONLY, ShadowResolution::VERY_HIGH, true},
        {LightShadows::SOFT, ShadowQuality::ALL, ShadowResolution::MEDIUM, true},
        {LightShadows::HARD, ShadowQuality::DISABLE, ShadowResolution::HIGH, false},
        {LightShadows::NONE, ShadowQuality::ALL, ShadowResolution::HIGH, false},
    };
    GameObject* groundObject = GameObject::Find("Ground");
    for (const Case& c : cases) {
        sun->SetShadows(c.light);
        RenderQuality::SetShadows(c.quality);
        RenderQuality::SetShadowResolution(c.resolution);
        auto image = Frame();
        // Holds for the first case alone, so the artefact is written once and not overwritten.
        if (c.shadowed && c.light == LightShadows::HARD) Keep(*image);
        int under = groundBrightness(image, {0, 0, 0});
        // Five units to the side, outside the cube's shadow, this point gives the lit level for
        // the same frame.
        int open = groundBrightness(image, {5, 0, -1});
        EXPECT_GT(open, 150) << "lit ground";
        // Compared with the open ground of the same picture, not with a fixed level: at 200 in the
        // open, the shaded spot must be below 140. The equality also fails when a shadow appears
        // that should not.
        EXPECT_EQ(under < open - 60, c.shadowed) << "under " << under << " open " << open;
    }
    // A renderer may refuse shadows on itself.
    sun->SetShadows(LightShadows::HARD);
    RenderQuality::SetShadows(ShadowQuality::ALL);
    // The last case left the light without shadows, so they are turned on again first. The cube
    // still casts, but the ground must now stay bright at the spot that was dark before.
    groundObject->GetComponent<MeshRenderer>()->SetReceiveShadows(false);
    auto image = Frame();
    EXPECT_GT(groundBrightness(image, {0, 0, 0}), 150);
}

TEST_F(Quality, FogFadesDistantLitSurfacesToTheFogColour) {
    MakeCamera({0, 0, 0}, {}, Color::Black());
    auto white = Material::Create(Shader::LIT);
    GameObject* nearBox = CreateMeshObject("Near", Mesh::CreateQuad(1, 1), white);
    nearBox->GetTransform()->SetPosition({-1, 0, 4});
    GameObject* farBox = CreateMeshObject("Far", Mesh::CreateQuad(20, 20), white);
    // This quad covers x from 10 to 30 and the near one x from -1.5 to -0.5, so on screen they lie
    // on opposite sides of the centre and neither hides the other.
    farBox->GetTransform()->SetPosition({20, 0, 60});
    // White ambient light brings the lit material to full white without any light in the scene, so
    // a change of colour can only come from the fog.
    RenderSettings::SetAmbientLight(Color::White());
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::Red());
    // Fog starts at 10 and is complete at 40. The near quad at 4 gets none and the far one at 60
    // is all fog colour, which avoids depending on the curve in between.
    RenderSettings::SetFogDistances(10, 40);
    auto image = Frame();
    // Main() may return null, in which case the one camera of this scene is taken from the list.
    Camera* camera = Camera::Main() ? Camera::Main() : Camera::AllCameras().front();
    auto at = [&](Vector3 p) {
        Vector3 s = camera->WorldToScreenPoint(p);
        return image->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_TRUE(Near(at({-1, 0, 4}), C32(Color::White()))) << "before the fog starts";
    EXPECT_TRUE(Near(at({20, 0, 60}), C32(Color::Red()))) << "beyond its end";
}

// Mirroring flips the winding; the renderer must keep front faces visible (and a mirrored view swaps them).
TEST_F(Quality, MirroredObjectsKeepTheirFrontFaces) {
    MakeCamera({0, 0, 0}, {}, Color::Black());
    GameObject* quad = CreateMeshObject("Quad", Mesh::CreateQuad(2, 2), Unlit(Color::Green()));
    quad->GetTransform()->SetPosition({0, 0, 5});
    // Draws a new frame on each call, so every check sees the transform and culling state set just
    // before it.
    auto centre = [&] { return Frame()->GetPixel32(WIDTH / 2, HEIGHT / 2); };
    EXPECT_TRUE(Near(centre(), C32(Color::Green())));
    quad->GetTransform()->SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Near(centre(), C32(Color::Green()))) << "mirrored";
    // Turned by 180 degrees with its scale restored, the quad shows its back, and the black
    // expected below is the background.
    quad->GetTransform()->SetEulerAngles({0, 180, 0});
    quad->GetTransform()->SetLocalScale({1, 1, 1});
    EXPECT_TRUE(Near(centre(), C32(Color::Black()))) << "seen from behind it is culled";
    Graphics::SetInvertCulling(true);
    EXPECT_TRUE(Near(centre(), C32(Color::Green()))) << "inverted culling";
    // This is static state that the fixture does not name in its resets, so it is put back here
    // for the tests that follow.
    Graphics::SetInvertCulling(false);
}

TEST_F(Quality, TransparentMaterialBlendsOverWhatIsBehind) {
    MakeCamera({0, 0, 0}, {}, Color::Blue());
    auto glass = Material::Create(Shader::UNLIT_TRANSPARENT);
    // At half alpha the result is the mean of red and whatever lies behind: over green (0.5, 0.5,
    // 0), over blue (0.5, 0, 0.5).
    glass->SetColor(Color(1, 0, 0, 0.5f));
    GameObject* pane = CreateMeshObject("Pane", Mesh::CreateQuad(2, 2), glass);
    pane->GetTransform()->SetPosition({0, 0, 5});
    MakeBox({0, 0, 8}, Color::Green(), {1, 1, 0.1f});  // opaque, behind the pane: drawn first
    auto image = Frame();
    Color32 p = image->GetPixel32(WIDTH / 2, HEIGHT / 2);
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.g, 128, 3);
    EXPECT_NEAR(p.b, 0, 3);
    // Twelve pixels to the side the pane is still in front but the box is not. Seen from the
    // camera the pane reaches 1/5 = 0.2 sideways and the box about 0.5/7.95 = 0.06, so here red
    // blends with the blue background.
    Color32 q = image->GetPixel32(WIDTH / 2 + 12, HEIGHT / 2);
    EXPECT_NEAR(q.r, 128, 3);
    EXPECT_NEAR(q.b, 128, 3);
}

TEST_F(Quality, TextureLimitAndAnisotropyReachEveryTexture) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    texture->SetAnisoLevel(2);
    texture->Apply();
    // Asks GL itself, not the engine's copy of the setting. The query reads whichever texture is
    // bound, so the texture is bound again on each call.
    auto read = [&](GLenum parameter) {
        glBindTexture(GL_TEXTURE_2D, texture->NativeTexture());
        GLfloat value = 0;
        glGetTexParameterfv(GL_TEXTURE_2D, parameter, &value);
        return value;
    };
    EXPECT_EQ(read(GL_TEXTURE_BASE_LEVEL), 0.0f);
    // Skipping two mip levels makes a 64 by 64 texture start at its 16 by 16 level. The texture
    // already exists and Apply() is not called again.
    RenderQuality::SetTextureLimit(2);
    EXPECT_EQ(read(GL_TEXTURE_BASE_LEVEL), 2.0f) << "re-applied on change";
    RenderQuality::SetTextureLimit(0);
    EXPECT_EQ(read(GL_TEXTURE_BASE_LEVEL), 0.0f);

    // Stops the test here when the extension is missing, since the reads below would then use a
    // parameter GL does not know.
    ASSERT_TRUE(GraphicsDevice::SupportsAnisotropy());
    float most = GraphicsDevice::MaxAnisotropy();
    // The device's maximum caps each expected level, so the test does not depend on how much
    // anisotropy the driver offers.
    EXPECT_EQ(read(GL_TEXTURE_MAX_ANISOTROPY_EXT), std::min(2.0f, most)) << "the texture's own level";
    RenderQuality::SetAnisotropic(AnisotropicFiltering::FORCE_ENABLE);
    EXPECT_EQ(read(GL_TEXTURE_MAX_ANISOTROPY_EXT),
              std::min(static_cast<float>(RenderQuality::FORCED_ANISO_LEVEL), most));
    RenderQuality::SetAnisotropic(AnisotropicFiltering::DISABLE);
    EXPECT_EQ(read(GL_TEXTURE_MAX_ANISOTROPY_EXT), 1.0f);
    EXPECT_TRUE(GraphicsDevice::CheckErrors("test"));
}

TEST_F(Quality, TexturedMaterialSamplesItsTexture) {
    MakeCamera({0, 0, 0}, {}, Color::Black());
    auto checker = std::make_shared<Texture2D>(2, 1, false);
    checker->SetPixel(0, 0, Color::Red());
    checker->SetPixel(1, 0, Color::Green());
    // With linear filtering the two texels would fade into each other across the quad; point
    // sampling keeps each half one pure colour.
    checker->SetFilterMode(FilterMode::POINT);
    checker->Apply(false);
    auto material = Material::Create(Shader::UNLIT);
    material->SetTexture(Material::MAIN_TEXTURE, checker);
    GameObject* quad = CreateMeshObject("Quad", Mesh::CreateQuad(4, 4), material);
    quad->GetTransform()->SetPosition({0, 0, 5});
    auto image = Frame();
    // Red on the left also shows that u runs from left to right.
    EXPECT_TRUE(Near(image->GetPixel32(WIDTH / 2 - 15, HEIGHT / 2), C32(Color::Red())));
    EXPECT_TRUE(Near(image->GetPixel32(WIDTH / 2 + 15, HEIGHT / 2), C32(Color::Green())));
}

}  // namespace
}  // namespace nimbrel::testing
