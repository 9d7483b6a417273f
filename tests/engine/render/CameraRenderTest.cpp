/*
 * Renders small scenes and checks single pixels or coloured areas of the result. Frame() draws the
 * enabled cameras and returns the screen image, while renderer().Capture() reads back a render
 * texture after the cameras aimed at it have drawn. Image coordinates start at the bottom left, so
 * a larger y is higher on the screen. Expected pixels follow from the scene's geometry, so moving
 * a camera or resizing an object means working them out again.
 */
#include <set>

#include "RenderFixture.h"
#include "engine/render/LineRenderer.h"

namespace nimbrel::testing {
namespace {

// These are drawn with unlit materials or as a clear colour, so a pixel can be compared with the
// constant directly, with no shading to allow for.
constexpr Color SKY{0.5f, 0.7f, 0.9f};
constexpr Color GRASS{0.2f, 0.6f, 0.2f};
constexpr Color GATE{1.0f, 0.5f, 0.0f};

using SceneRender = RenderTest;

// The scene of a map in miniature: ground, a gate, a camera in front of it.
TEST_F(SceneRender, GateAppearsWhereTheProjectionPutsIt) {
    CreateMeshObject("Ground", Mesh::CreatePlane(100, 100), Unlit(GRASS));
    GameObject* gate = CreateMeshObject("Gate", Mesh::CreateFrame(3, 3, 0.3f, 0.3f), Unlit(GATE));
    // The frame is 3 high and centred on its origin, so raising it by 1.5 stands it on the ground,
    // spanning y 0 to 3. The sample points below rest on this: with bars 0.3 thick, the top bar's
    // middle is at 3 - 0.15 = 2.85 and the right bar's at 1.5 - 0.15 = 1.35. Their z of -0.15 is
    // the front face, on the camera's side.
    gate->GetTransform()->SetPosition({0, 1.5f, 0});
    // Off to one side and turned toward the gate, so a wrong view matrix cannot hide behind symmetry.
    GameObject* go = MakeCamera({-3, 2.0f, -9}, {}, SKY);
    go->GetTransform()->LookAt({0, 1.5f, 0});
    Camera* camera = go->GetComponent<Camera>();

    auto image = Frame();
    Keep(*image);

    std::set<uint32_t> colours;
    // Packs red, green and blue into one integer and leaves alpha out, so pixels differing in
    // alpha alone count as one colour. Sky, grass and gate account for the three expected below.
    for (const Color32& p : image->GetPixels32()) colours.insert(p.r << 16 | p.g << 8 | p.b);
    EXPECT_GE(colours.size(), 3u) << "blank or single-colour image";

    auto pixelAt = [&](Vector3 world) {
        // Returns pixels in x and y and the distance in front of the camera in z. A point behind
        // the camera could still yield plausible x and y, hence the check on z.
        Vector3 s = camera->WorldToScreenPoint(world);
        EXPECT_GT(s.z, 0) << "behind the camera";
        return image->GetPixel32(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // Middle of each bar of the frame, and the opening in the middle.
    EXPECT_TRUE(Near(pixelAt({0, 3.0f - 0.15f, -0.15f}), C32(GATE))) << "top bar";
    EXPECT_TRUE(Near(pixelAt({0, 0.15f, -0.15f}), C32(GATE))) << "bottom bar";
    EXPECT_TRUE(Near(pixelAt({1.35f, 1.5f, -0.15f}), C32(GATE))) << "right bar";
    EXPECT_TRUE(Near(pixelAt({-1.35f, 1.5f, -0.15f}), C32(GATE))) << "left bar";
    EXPECT_FALSE(Near(pixelAt({0, 1.5f, 0}), C32(GATE))) << "the opening shows what lies behind";
    EXPECT_TRUE(Near(pixelAt({0, 0, -5}), C32(GRASS))) << "ground in front of the gate";
    EXPECT_TRUE(Near(image->GetPixel32(WIDTH / 2, HEIGHT - 2), C32(SKY))) << "sky at the top";
}

// Left-handed, Y up: +X shows on the right, +Y at the top, and a +90° yaw turns the view toward +X.
struct OrientationCase {
    const char* name;
    Vector3 cameraEuler;
    Vector3 object;
    bool right;  // expected half of the screen
    bool top;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the struct's raw bytes, so it must stay in the same namespace as the struct.
void PrintTo(const OrientationCase& c, std::ostream* out) {
    *out << c.name;
}

class Orientation : public RenderTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, ObjectShowsOnTheExpectedSide) {
    const OrientationCase& c = GetParam();
    MakeCamera({0, 0, 0}, c.cameraEuler);
    MakeBox(c.object, Color::Red());
    auto image = Frame();
    Keep(*image);
    Blob blob = FindColor(*image, C32(Color::Red()));
    // Fatal on purpose: with hardly any red pixels the blob's position says nothing about left or
    // right.
    ASSERT_GT(blob.count, 20);
    EXPECT_EQ(blob.x > WIDTH / 2.0f, c.right) << "x " << blob.x;
    EXPECT_EQ(blob.y > HEIGHT / 2.0f, c.top) << "y " << blob.y;
}

// The objects sit off centre on both axes, so both flags are really tested. With a yaw of 90 the
// view runs along +X and its right is -Z, so {8, 1, 2} is 8 ahead, 2 to the left and 1 up. With a
// pitch of 60, {1, -8, 2} lies about 7.9 ahead and 2.3 below the view axis.
INSTANTIATE_TEST_SUITE_P(
    Render, Orientation,
    ::testing::Values(OrientationCase{"PlusXRight", {}, {2, -1, 8}, true, false},
                      OrientationCase{"MinusXLeft", {}, {-2, 1, 8}, false, true},
                      OrientationCase{"YawRightLooksAtPlusX", {0, 90, 0}, {8, 1, 2}, false, true},
                      OrientationCase{"PitchDownLooksBelow", {60, 0, 0}, {1, -8, 2}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRender, NearerSurfaceHidesFartherOneWhateverTheDrawOrder) {
    MakeCamera({0, 0, 0});
    // Creating the pair in both orders shows that depth decides the winner, not the order of
    // creation.
    for (bool nearFirst : {true, false}) {
        // The near one is smaller, so the far one shows around it.
        auto makeNear = [] { return MakeBox({0, 0, 5}, Color::Red(), {2, 2, 0.1f}); };
        auto makeFar = [] { return MakeBox({0, 0, 9}, Color::Blue(), {8, 8, 0.1f}); };
        GameObject* a = nearFirst ? makeNear() : makeFar();
        GameObject* b = nearFirst ? makeFar() : makeNear();
        auto image = Frame();
        EXPECT_TRUE(Near(image->GetPixel32(WIDTH / 2, HEIGHT / 2), C32(Color::Red()))) << nearFirst;
        EXPECT_GT(FindColor(*image, C32(Color::Blue())).count, 0) << "the far one shows around the near one";
        // Removed at once, so the next pass does not draw over leftovers from this one.
        DestroyImmediate(a);
        DestroyImmediate(b);
    }
}

// Lower depth draws first and the later clear covers it: with blue at 0 and red at 1 the screen
// ends up red, and moving red to -1 leaves it blue.
TEST_F(SceneRender, CamerasDrawInDepthOrder) {
    Camera* red = MakeCamera({0, 0, 0}, {}, Color::Red())->GetComponent<Camera>();
    Camera* blue = MakeCamera({0, 0, 0}, {}, Color::Blue())->GetComponent<Camera>();
    red->SetDepth(1);
    blue->SetDepth(0);
    std::vector<Camera*> order;
    Camera::OnPreRender.Add(this, [&order](Camera* c) { order.push_back(c); });
    EXPECT_TRUE(Near(Frame()->GetPixel32(10, 10), C32(Color::Red())));
    // Unhooked before the next Frame(), so the list holds one frame only and the lambda does not
    // outlive the local vector it refers to.
    Camera::OnPreRender.Remove(this);
    EXPECT_EQ(order, (std::vector<Camera*>{blue, red}));
    red->SetDepth(-1);
    EXPECT_TRUE(Near(Frame()->GetPixel32(10, 10), C32(Color::Blue())));

    // A later camera that clears only depth draws its objects over the earlier image.
    red->SetClearFlags(CameraClearFlags::DEPTH);
    red->SetDepth(2);
    red->SetCullingMask(1 << 9);
    GameObject* box = MakeBox({0, 0, 5}, Color::Green());
    box->SetLayer(9);
    auto image = Frame();
    Keep(*image);
    EXPECT_TRUE(Near(image->GetPixel32(WIDTH / 2, HEIGHT / 2), C32(Color::Green())));
    // The corner stays blue because the later camera clears no colour; a full clear would have
    // painted it red.
    EXPECT_TRUE(Near(image->GetPixel32(2, 2), C32(Color::Blue())));
    EXPECT_EQ(renderer().LastFrameStats().Cameras, 2);
}

TEST_F(SceneRender, RenderTargetCameraDrawsOnlyIntoItsTarget) {
    // Gives the screen an image of its own: with a culling mask of 0 it draws nothing but its
    // black background, so any red or green there must come from the other camera.
    MakeCamera({0, 0, -100}, {}, Color::Black())->GetComponent<Camera>()->SetCullingMask(0);
    auto target = std::make_shared<RenderTexture>(64, 48, 24);
    Camera* offscreen = MakeCamera({0, 0, 0}, {}, Color::Green())->GetComponent<Camera>();
    offscreen->SetTargetTexture(target);
    MakeBox({0, 0, 5}, Color::Red());

    auto screen = Frame();
    Blob anyGreen = FindColor(*screen, C32(Color::Green()));
    Blob anyRed = FindColor(*screen, C32(Color::Red()));
    EXPECT_EQ(anyGreen.count + anyRed.count, 0) << "the target camera leaked onto the screen";

    auto picture = renderer().Capture(target.get());
    Keep(*picture);
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_TRUE(Near(picture->GetPixel32(32, 24), C32(Color::Red())));
    EXPECT_TRUE(Near(picture->GetPixel32(1, 1), C32(Color::Green())));
    // The aspect follows the target's 64 by 48 pixels, not the screen.
    EXPECT_FLOAT_EQ(offscreen->Aspect(), 64.0f / 48.0f);
}

TEST_F(SceneRender, OneShotRenderOfDisabledCamera) {
    auto target = std::make_shared<RenderTexture>(32, 32, 0);
    Camera* camera = MakeCamera({0, 0, 0}, {}, Color::Blue())->GetComponent<Camera>();
    camera->SetTargetTexture(target);
    camera->SetEnabled(false);
    Frame();
    // A disabled camera is skipped by the frame, so its target has not been cleared to blue yet.
    // Render() below then draws it without another frame.
    EXPECT_FALSE(Near(renderer().Capture(target.get())->GetPixel32(5, 5), C32(Color::Blue())));
    camera->Render();
    EXPECT_TRUE(Near(renderer().Capture(target.get())->GetPixel32(5, 5), C32(Color::Blue())));
}

TEST_F(SceneRender, ViewportLimitsTheCameraToItsRectangle) {
    MakeCamera({0, 0, 0}, {}, Color::Blue());
    Camera* inset = MakeCamera({0, 0, 0}, {}, Color::Red())->GetComponent<Camera>();
    inset->SetDepth(1);
    // The rectangle is in fractions of the screen from the bottom left, so this is the top right
    // quarter. The inset has to draw second, or the full-screen blue clear would cover it. Halving
    // both sides keeps the aspect equal to the screen's.
    inset->SetViewportRect({0.5f, 0.5f, 0.5f, 0.5f});
    auto image = Frame();
    EXPECT_TRUE(Near(image->GetPixel32(WIDTH - 5, HEIGHT - 5), C32(Color::Red())));
    EXPECT_TRUE(Near(image->GetPixel32(5, 5), C32(Color::Blue())));
    EXPECT_TRUE(Near(image->GetPixel32(WIDTH - 5, 5), C32(Color::Blue())));
    EXPECT_FLOAT_EQ(inset->Aspect(), static_cast<float>(WIDTH) / HEIGHT);
}

// A graph in the way the rate screen draws one: a line seen by a camera that sees only the line's layer.
TEST_F(SceneRender, LineGraphCameraSeesOnlyItsLayer) {
    constexpr int GRAPH_LAYER = 12;
    auto target = std::make_shared<RenderTexture>(128, 128, 0);
    GameObject* cameraObject = MakeCamera({0, 0, -10}, {}, Color::Black());
    Camera* camera = cameraObject->GetComponent<Camera>();
    camera->SetOrthographic(true);
    // This is half the visible height, so 120 units span the 128 pixels of the target.
    camera->SetOrthographicSize(60);
    camera->SetCullingMask(1 << GRAPH_LAYER);
    camera->SetTargetTexture(target);
    // Larger than the 120 units in view, so if the culling mask failed, red would show plainly.
    MakeBox({0, 0, 0}, Color::Red(), {200, 200, 1});  // default layer: must not show

    GameObject* graph = GameObject::Create("Graph");
    graph->SetLayer(GRAPH_LAYER);
    LineRenderer* line = graph->AddComponent<LineRenderer>();
    line->SetWidth(2, 2);
    line->SetColors(Color::Green(), Color::Green());
    std::vector<Vector3> points;
    for (int i = -50; i <= 50; ++i) points.push_back({static_cast<float>(i), static_cast<float>(i), 0});
    line->SetPositions(points);
    EXPECT_EQ(line->PositionCount(), 101);

    Frame();
    auto picture = renderer().Capture(target.get());
    Keep(*picture);
    EXPECT_EQ(FindColor(*picture, C32(Color::Red())).count, 0);
    // The diagonal from bottom-left to top-right.
    for (float f : {0.2f, 0.5f, 0.8f}) {
        // Turns a fraction of the line's 100-unit span into a pixel: 0.2 is 30 units before the
        // centre, or 32 pixels, giving 32; 0.8 gives 96. The view is square, so one value serves
        // for x and y.
        int p = static_cast<int>(64 + (f - 0.5f) * 100.0f / 120.0f * 128);
        EXPECT_TRUE(Near(picture->GetPixel32(p, p), C32(Color::Green()), 40)) << f;
    }
    EXPECT_FALSE(Near(picture->GetPixel32(100, 28), C32(Color::Green()), 40));

    // Local positions follow the object.
    line->SetUseWorldSpace(false);
    graph->GetTransform()->SetPosition({0, 30, 0});
    Frame();
    picture = renderer().Capture(target.get());
    // The line's middle point moves up 30 units, or 32 pixels, to row 96. Still in world space,
    // the line would cross column 64 at row 64 and leave this pixel black.
    int p = static_cast<int>(64 + 30.0f / 120.0f * 128);
    EXPECT_TRUE(Near(picture->GetPixel32(64, p), C32(Color::Green()), 40));
}

// A line that does not change is built once; every camera, each from its own side, still sees a full-width
// ribbon, because the strip is turned to the camera as it is drawn.
TEST_F(SceneRender, AStaticLineIsBuiltOnceAndFacesEveryCamera) {
    // The two cameras look along Z and straight down, at right angles to each other, so a ribbon
    // with one fixed facing would be edge-on to at least one of them if it faced the other.
    auto side = std::make_shared<RenderTexture>(128, 128, 24);
    auto above = std::make_shared<RenderTexture>(128, 128, 24);
    MakeCamera({0, 0, -12}, {}, Color::Black())->GetComponent<Camera>()->SetTargetTexture(side);
    MakeCamera({0, 12, 0}, {90, 0, 0}, Color::Black())->GetComponent<Camera>()->SetTargetTexture(above);
    LineRenderer* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetWidth(1, 1);
    line->SetColors(Color::Green(), Color::Green());
    line->SetPositions(std::vector<Vector3>{{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}});
    for (int i = 0; i < 4; ++i) Frame();
    // Four frames seen by two cameras still count as one build; changing the width below adds
    // exactly one more.
    EXPECT_EQ(line->MeshBuilds(), 1);
    for (const auto& target : {side, above}) {
        auto picture = renderer().Capture(target.get());
        Keep(*picture, target == side ? "_side" : "_above");
        Blob green = FindColor(*picture, C32(Color::Green()), 40);
        // About 8 by 1 units at this distance: a ribbon, not an edge-on sliver.
        EXPECT_GT(green.count, 300) << (target == side ? "side" : "above");
    }
    line->SetWidth(2, 2);
    Frame();
    EXPECT_EQ(line->MeshBuilds(), 2);
}

TEST_F(SceneRender, TrailFollowsTheObjectAndFades) {
    MakeCamera({0, 0, -10}, {}, Color::Black());
    GameObject* ghost = GameObject::Create("Ghost");
    TrailRenderer* trail = ghost->AddComponent<TrailRenderer>();
    trail->SetLifetime(0.5f);
    trail->SetWidth(0.5f, 0.5f);
    trail->SetColors(Color::Red(), Color::Red());
    // 21 frames of 0.01 s take 0.21 s, well inside the 0.5 s lifetime, so the points laid between
    // x -3 and 3 are still alive when counted.
    for (int i = 0; i <= 20; ++i) {
        ghost->GetTransform()->SetPosition({-3.0f + 0.3f * i, 0, 0});
        Frame(0.01f);
    }
    EXPECT_GT(trail->PositionCount(), 10);
    auto image = Frame(0.01f);
    Keep(*image);
    Blob red = FindColor(*image, C32(Color::Red()), 30);
    EXPECT_GT(red.count, 50);
    EXPECT_LT(red.x, WIDTH / 2.0f + 10) << "the trail lies behind the object, to the left";
    // 1.2 s with the object at rest outlasts the lifetime, so the old points expire. The one point
    // that may remain cannot form a strip, so no red is left.
    for (int i = 0; i < 60; ++i) Frame(0.02f);
    EXPECT_LE(trail->PositionCount(), 1);
    EXPECT_EQ(FindColor(*Frame(0.02f), C32(Color::Red()), 30).count, 0);
}

}  // namespace
}  // namespace nimbrel::testing
