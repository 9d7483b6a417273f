/*
 * Drives full-screen image effects through whole frames and single blits, then judges them by the
 * pixels read back. A camera object carries the effect components, Frame() steps the engine and
 * captures the window, and the expected colours follow from simple arithmetic on flat backgrounds
 * or small pictures. Two fragment snippets give effects whose order shows in the result. The pool
 * of temporary render textures is reached through static calls, so two of the tests also check
 * that its in-use count returns to zero.
 */
#include "RenderFixture.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/PostProcessing.h"

namespace nimbrel::testing {
namespace {

// A full-screen effect through a material, as effects in the system are written.
class ShaderEffect : public ImageEffect {
public:
    // The body is pasted into main() after the source texel has been read into c, so it must
    // assign o_Color itself. Each instance builds its own shader and material, though the shader
    // name is the same for all.
    explicit ShaderEffect(const char* body) {
        std::string source = std::string(R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { vec4 c = texture(_MainTex, v_UV); )") +
                             body + " }";
        _material = std::make_shared<Material>(Shader::CreateImageEffect("Test/Effect", source));
    }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        // Counting the calls tells a skipped effect from one that ran without changing the
        // picture.
        ++Calls;
        Graphics::Blit(source, destination, _material.get());
    }
    int Calls = 0;

private:
    std::shared_ptr<Material> _material;
};

constexpr const char* INVERT = "o_Color = vec4(1.0 - c.rgb, 1.0);";
// Black stays black here but turns white under INVERT, so the two do not commute and one pixel
// shows which ran first.
constexpr const char* HALVE = "o_Color = vec4(c.rgb * 0.5, 1.0);";

using Effects = RenderTest;

// The scene holds nothing but the background, so the centre pixel is white after both passes. In
// the second case 1.0 is halved to 0.5 and inverted to 0.5, which is 127.5 of 255; the tolerance
// of 2 absorbs the rounding in each pass.
TEST_F(Effects, EffectsRunInComponentOrderAndOnlyWhenEnabled) {
    struct Case {
        const char* first;
        const char* second;
        bool firstEnabled;
        int expected;  // grey level of the result on a white background
    };
    const Case cases[] = {
        {INVERT, HALVE, true, 0},     // white → black → black
        {HALVE, INVERT, true, 128},   // white → grey → grey
        {INVERT, HALVE, false, 128},  // only halve
    };
    for (const Case& c : cases) {
        GameObject* go = MakeCamera({0, 0, 0}, {}, Color::White());
        auto* first = go->AddComponent<ShaderEffect>(c.first);
        auto* second = go->AddComponent<ShaderEffect>(c.second);
        first->SetEnabled(c.firstEnabled);
        auto image = Frame();
        Color32 p = image->GetPixel32(WIDTH / 2, HEIGHT / 2);
        EXPECT_NEAR(p.r, c.expected, 2) << c.first << " then " << c.second << " enabled " << c.firstEnabled;
        // The pixel alone cannot prove this: in the first case HALVE leaves black as it is, so its
        // run shows only in the counter.
        EXPECT_EQ(first->Calls, c.firstEnabled ? 1 : 0);
        EXPECT_EQ(second->Calls, 1);
        // Removed at once, so that the next case's frame does not also draw this camera and its
        // effects.
        DestroyImmediate(go);
    }
    // Whatever temporary targets the chained effects took must have been given back.
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 0);
}

TEST_F(Effects, EffectChangesTheImageOfAnInsetCameraOnly) {
    MakeCamera({0, 0, 0}, {}, Color::Blue());
    GameObject* go = MakeCamera({0, 0, 0}, {}, Color::White());
    // The higher depth draws this camera after the blue one, on the left half of the window, x
    // from 0 to 79 of 160.
    go->GetComponent<Camera>()->SetDepth(1);
    go->GetComponent<Camera>()->SetViewportRect({0, 0, 0.5f, 1});
    go->AddComponent<ShaderEffect>(INVERT);
    auto image = Frame();
    Keep(*image);
    // x = 10 lies in the inset, where white is inverted to black. x = 150 lies outside it; an
    // effect spilling over the whole window would have turned that blue into yellow.
    EXPECT_TRUE(Near(image->GetPixel32(10, 10), C32(Color::Black())));
    EXPECT_TRUE(Near(image->GetPixel32(WIDTH - 10, 10), C32(Color::Blue())));
}

// With multisampling the screen buffer cannot take framebuffer blits; inset and overlay effect cameras must
// still land in their rectangle.
TEST_F(Effects, EffectCamerasWorkOnAMultisampledScreen) {
    // Has to exist before the frame is drawn, since the last check counts the errors logged on the
    // way.
    LogCapture log;
    RenderQuality::SetAntiAliasing(4);
    MakeCamera({0, 0, 0}, {}, Color::Blue());
    GameObject* inset = MakeCamera({0, 0, 0}, {}, Color::White());
    inset->GetComponent<Camera>()->SetDepth(1);
    inset->GetComponent<Camera>()->SetViewportRect({0, 0, 0.5f, 1});
    inset->AddComponent<ShaderEffect>(INVERT);
    GameObject* overlay = MakeCamera({0, 0, 0}, {}, Color::Black());
    overlay->GetComponent<Camera>()->SetDepth(2);
    // Without a clear, this camera starts from the blue already on the screen, so its effect must
    // read the existing picture. Its black background colour must not show.
    overlay->GetComponent<Camera>()->SetClearFlags(CameraClearFlags::NOTHING);
    overlay->GetComponent<Camera>()->SetViewportRect({0.5f, 0, 0.5f, 1});
    overlay->AddComponent<ShaderEffect>(HALVE);
    auto image = Frame();
    Keep(*image);
    EXPECT_TRUE(Near(image->GetPixel32(10, 10), C32(Color::Black())));
    // Blue 1.0 halved is 0.5. Full blue would mean the effect was lost, black that the camera
    // started from an empty target.
    EXPECT_TRUE(Near(image->GetPixel32(WIDTH - 10, 10), C32(Color(0, 0, 0.5f)), 2))
        << "blue, halved in place";
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(Effects, BlitCopiesExactlyAndThroughAMaterial) {
    auto picture = std::make_shared<Texture2D>(4, 4, false);
    // Thirds fall on whole 8-bit values (0, 85, 170, 255), and red and green differ per column and
    // row, so a shifted, mirrored or flipped copy cannot pass.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture->SetPixel(x, y, Color(x / 3.0f, y / 3.0f, 0.5f));
    // Point sampling keeps neighbouring texels from mixing, which the exact comparison below
    // depends on.
    picture->SetFilterMode(FilterMode::POINT);
    picture->Apply(false);
    RenderTexture copy(4, 4, 0);
    Graphics::Blit(picture.get(), &copy);
    auto back = renderer().Capture(&copy);
    EXPECT_EQ(back->GetPixels32(), picture->GetPixels32());

    Material invert(Shader::CreateImageEffect("Test/Invert", R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _Amount;
out vec4 o_Color;
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(mix(c.rgb, 1.0 - c.rgb, _Amount), 1.0); })"));
    // With an amount of 1, mix() returns 1.0 - c.rgb alone; had the uniform not arrived as 1, the
    // colours checked below would not be inverted.
    invert.SetFloat("_Amount", 1.0f);
    RenderTexture inverted(4, 4, 0);
    Graphics::Blit(&copy, &inverted, &invert);
    // Texel (3, 0) holds red 1, green 0, blue 0.5, so inverted it reads about 0, 255, 127. Green
    // also guards the row order: from the top row it would come out as 0.
    Color32 p = renderer().Capture(&inverted)->GetPixel32(3, 0);
    EXPECT_NEAR(p.r, 0, 1);
    EXPECT_NEAR(p.g, 255, 1);
    EXPECT_NEAR(p.b, 127, 1);
}

// The stage that fails and the shader's name reach the log, whichever step fails; the frame goes on.
TEST_F(Effects, AShaderThatDoesNotBuildIsNamedInTheLogAndTheBlitCopies) {
    struct Case {
        const char* Name;
        const char* Fragment;
        // Start of the expected message, up to the point where the driver's own text would follow.
        const char* Expected;
    };
    const Case cases[] = {
        {"Test/DoesNotCompile", R"(#version 300 es
precision highp float;
out vec4 o_Color;
void main() { o_Color = undeclared; })",
         "Shader :: Build :: Test/DoesNotCompile does not compile: "},
        // Reads a varying the full-screen vertex stage never writes: each stage compiles, the pair cannot
        // link.
        {"Test/DoesNotLink", R"(#version 300 es
precision highp float;
in vec3 v_Missing;
out vec4 o_Color;
void main() { o_Color = vec4(v_Missing, 1.0); })",
         "Shader :: Build :: Test/DoesNotLink does not link: "},
    };
    auto picture = std::make_shared<Texture2D>(4, 4, false);
    picture->SetFilterMode(FilterMode::POINT);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture->SetPixel(x, y, Color(x / 3.0f, y / 3.0f, 0.5f));
    picture->Apply(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Created anew for each case and before the shader is built, so the count of 1 covers this
        // case's build alone.
        LogCapture log;
        Material broken(Shader::CreateImageEffect(c.Name, c.Fragment));
        RenderTexture target(4, 4, 0);
        Graphics::Blit(picture.get(), &target, &broken);
        EXPECT_EQ(log.Count(c.Expected), 1);
        EXPECT_TRUE(log.Contains("copied instead"));
        // The fallback is a plain copy, so the target must match the source exactly and not stay
        // empty.
        EXPECT_EQ(renderer().Capture(&target)->GetPixels32(), picture->GetPixels32());
    }
}

TEST_F(Effects, TemporaryTargetsAreReusedAndFreed) {
    RenderTexture* a = RenderTexture::GetTemporary(382, 576, 0);
    RenderTexture* b = RenderTexture::GetTemporary(382, 576, 0);
    // Both are in use at the same time, so equal sizes must not lead to a shared texture.
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    // b is still out, so the only free match is a, and the pool must hand that one back instead of
    // creating a third.
    EXPECT_EQ(RenderTexture::GetTemporary(382, 576, 0), a);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 0);

    // An effect camera over many frames keeps a small, steady pool.
    GameObject* go = MakeCamera({0, 0, 0}, {}, Color::White());
    go->AddComponent<ShaderEffect>(INVERT);
    go->AddComponent<ShaderEffect>(HALVE);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 0);
    // The limit holds after 30 frames with two effects each; a pool that grew by even one target
    // per frame would be far beyond it.
    EXPECT_LE(RenderTexture::TemporaryCount(), 3);
    DestroyImmediate(go);
    for (int i = 0; i < 10; ++i) Frame();
    // Returned targets may linger for a while, but within ten frames without an effect the pool
    // has to empty itself.
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
}

// Motion blur needs both the camera's layer and the volume's effect.
TEST_F(Effects, MotionBlurOnlyWhileThePostProcessingLayerIsOn) {
    struct Case {
        bool layer;
        bool blur;
        bool smeared;
    };
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        GameObject* cameraObject = MakeCamera({0, 0, 0}, {}, Color::Black());
        PostProcessLayer* layer = cameraObject->AddComponent<PostProcessLayer>();
        layer->SetEnabled(c.layer);
        GameObject* volumeObject = GameObject::Create("Volume");
        auto* volume = volumeObject->AddComponent<PostProcessVolume>();
        volume->Profile()->AddSettings<MotionBlur>()->SetActive(c.blur);
        GameObject* box = MakeBox({-2, 0, 8}, Color::White(), {1.5f, 1.5f, 1.5f});
        // Two frames with the box at rest give the blur a past picture to draw on before the box
        // jumps.
        Frame();
        Frame();
        box->GetTransform()->SetPosition({2, 0, 8});
        auto image = Frame();
        // All three cases run under one test name, so without a suffix each image would overwrite
        // the last.
        Keep(*image, c.layer ? (c.blur ? "_blurred" : "_layer_only") : "_blur_only");
        // Where the box used to be. It is 1.5 wide and now centred on x = 2, so it no longer
        // covers this point: any brightness left there comes from an earlier frame, and without
        // blur the pixel is background black.
        Vector3 old = cameraObject->GetComponent<Camera>()->WorldToScreenPoint({-2, 0, 8});
        Color32 ghost = image->GetPixel32(static_cast<int>(old.x), static_cast<int>(old.y));
        EXPECT_EQ(ghost.r > 40, c.smeared)
            << "layer " << c.layer << " blur " << c.blur << " red " << int(ghost.r);
        DestroyImmediate(cameraObject);
        DestroyImmediate(volumeObject);
        DestroyImmediate(box);
    }
}

TEST_F(Effects, FisheyeAndSideBars) {
    GameObject* go = MakeCamera({0, 0, 0}, {}, Color::Black());
    MakeBox({0, 0, 5}, Color::White(), {1, 1, 0.1f});
    auto plain = Frame();
    // Taken before any effect is added, as the base the distorted count is compared with.
    int plainWhite = FindColor(*plain, C32(Color::White()), 10).count;

    auto* fisheye = go->AddComponent<FisheyeEffect>();
    fisheye->SetAmount(1.0f);
    auto distorted = Frame();
    Keep(*distorted, "_fisheye");
    EXPECT_GT(FindColor(*distorted, C32(Color::White()), 10).count, plainWhite) << "the centre is magnified";
    // Switched off so that the side bars are judged on an undistorted picture.
    fisheye->SetEnabled(false);

    // A white background behind the white box makes the whole picture white, so any black must
    // come from the bars.
    go->GetComponent<Camera>()->SetBackgroundColor(Color::White());
    auto* bars = go->AddComponent<SideBarsEffect>();
    // An aspect of 1 in a 160 by 120 window leaves 120 columns visible and 20 covered on each
    // side. Columns 2 and 157 are therefore black, while column 130 is still inside the picture.
    bars->SetVisibleAspect(1.0f);
    auto barred = Frame();
    Keep(*barred, "_bars");
    EXPECT_TRUE(Near(barred->GetPixel32(2, HEIGHT / 2), C32(Color::Black())));
    EXPECT_TRUE(Near(barred->GetPixel32(WIDTH - 3, HEIGHT / 2), C32(Color::Black())));
    EXPECT_TRUE(Near(barred->GetPixel32(WIDTH / 2 + 50, HEIGHT / 2), C32(Color::White())));
    bars->SetEnabled(false);
    EXPECT_TRUE(Near(Frame()->GetPixel32(2, HEIGHT / 2), C32(Color::White())));
}

}  // namespace
}  // namespace nimbrel::testing
