// Parts of the renderer that must work without any GL context: the headless engine runs every other test so.
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {
namespace {

using Headless = EngineTest;

// Both the frame loop and a direct Render call must cope without GL: no error is logged and the
// draw call count stays zero. The capture is opened first so that errors from creating the system
// or the components count as well.
TEST_F(Headless, EngineRunsScenesWithCamerasAndRenderersWithoutGL) {
    LogCapture log;
    engine().GetSystem<RenderSystem>();
    GameObject* go = GameObject::Create("Camera");
    Camera* camera = go->AddComponent<Camera>();
    CreateMeshObject("Box", Mesh::CreateBox(), Material::Create(Shader::LIT));
    go->AddComponent<TrailRenderer>();
    Frames(5);
    camera->Render();
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    EXPECT_EQ(engine().GetSystem<RenderSystem>().LastFrameStats().DrawCalls, 0);
}

TEST_F(Headless, CameraProjectsLeftHandedWithVerticalFieldOfView) {
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(90);
    // The point lies on the view axis, so it lands at the centre (0.5, 0.5). The z that comes back
    // is the distance ahead of the camera in world units, 10 here, not a depth squeezed into 0 to
    // 1.
    Vector3 ahead = camera->WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // The top edge of a 90° vertical view lies at 45° up; the side edge depends on the aspect.
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 10, 10}).y, 1.0f, 1e-4f);
    // At distance 10 the half height is 10 * tan 45° = 10, so the half width is 10 * aspect, and
    // that point falls on the right edge, x = 1.
    EXPECT_NEAR(camera->WorldToViewportPoint({10 * camera->Aspect(), 0, 10}).x, 1.0f, 1e-4f);
    // With +Z ahead, world +X must appear on the right; a right-handed view would put it on the
    // left.
    EXPECT_GT(camera->WorldToViewportPoint({1, 0, 10}).x, 0.5f);
    // The two coordinates lie on opposite sides of the centre, so swapped axes or a wrong sign in
    // one of the two conversions would break the round trip.
    Vector3 back = camera->ViewportToWorldPoint({0.75f, 0.25f, 7});
    Vector3 again = camera->WorldToViewportPoint(back);
    EXPECT_NEAR(again.x, 0.75f, 1e-4f);
    EXPECT_NEAR(again.y, 0.25f, 1e-4f);
    EXPECT_NEAR(again.z, 7.0f, 1e-3f);

    // Negating x mirrors the picture. The point (1, 0, 10) normally has viewport x = 0.5 + 0.05 /
    // aspect, and with the mirrored matrix 0.5 - 0.05 / aspect.
    Matrix4x4 flipped = Matrix4x4::Scale({-1, 1, 1}) * camera->ProjectionMatrix();
    camera->SetProjectionMatrix(flipped);
    EXPECT_LT(camera->WorldToViewportPoint({1, 0, 10}).x, 0.5f);
    // A matrix set by hand stays in force until this call, after which the camera's own projection
    // applies again.
    camera->ResetProjectionMatrix();
    EXPECT_GT(camera->WorldToViewportPoint({1, 0, 10}).x, 0.5f);
}

TEST_F(Headless, MainCameraIsTheTaggedEnabledOne) {
    // The untagged camera is created first, so a lookup that just took the first camera would fail
    // here.
    GameObject::Create("Other")->AddComponent<Camera>();
    GameObject* main = GameObject::Create("Main");
    main->SetTag(Camera::MAIN_CAMERA_TAG);
    Camera* camera = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    // With the tagged camera disabled there is no fallback to the untagged one. The disabled
    // camera also leaves the list of cameras, which is why one remains below.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

TEST_F(Headless, OwnMaterialCopyLeavesOtherRenderersAlone) {
    auto shared = Material::Create(Shader::UNLIT);
    shared->SetColor("_MainColor", Color::Red());
    MeshRenderer* a = CreateMeshObject("A", Mesh::CreateBox(), shared)->GetComponent<MeshRenderer>();
    MeshRenderer* b = CreateMeshObject("B", Mesh::CreateBox(), shared)->GetComponent<MeshRenderer>();

    // The first call copies the shared material and puts the copy into this renderer. Later calls
    // return the same copy, so a pointer kept from the first call still refers to the material in
    // use.
    Material* own = a->GetMaterial();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->GetMaterial(), own) << "made once";
    EXPECT_EQ(a->SharedMaterial(), own) << "the own copy replaces the shared one";
    EXPECT_EQ(own->GetColor("_MainColor"), Color::Red()) << "values copied";
    own->SetColor("_MainColor", Color::Blue());
    EXPECT_EQ(shared->GetColor("_MainColor"), Color::Red());
    // Read through SharedMaterial, because GetMaterial would give b a copy of its own and the test
    // would no longer look at the shared object.
    EXPECT_EQ(b->SharedMaterial()->GetColor("_MainColor"), Color::Red());
    // The copy is a snapshot: a value set on the shared material afterwards reaches b, which still
    // uses it, but not the copy held by a.
    shared->SetFloat("_PercentagePoint", 0.25f);
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_PercentagePoint"), 0.25f);
    EXPECT_FALSE(own->HasProperty("_PercentagePoint"));
    EXPECT_NE(own->Id(), shared->Id());
}

TEST_F(Headless, MaterialKeepsNamedValuesOfEachKind) {
    auto material = Material::Create(Shader::UNLIT);
    auto texture = Texture2D::FromColor(Color::Green());
    material->SetFloat("TRACKING", 1.5f);
    material->SetVector("_PlayerPosition", {1, 2, 3, 0});
    material->SetTexture("VHS", texture);
    // The overloads without a name set and read the material's main colour.
    material->SetColor(Color::Yellow());
    EXPECT_FLOAT_EQ(material->GetFloat("TRACKING"), 1.5f);
    EXPECT_EQ(material->GetVector("_PlayerPosition"), Vector4(1, 2, 3, 0));
    EXPECT_EQ(material->GetTexture("VHS"), texture.get());
    EXPECT_EQ(material->GetColor(), Color::Yellow());
    // An unset float reads as zero.
    EXPECT_FLOAT_EQ(material->GetFloat("missing"), 0.0f);
    // The name is in use, but for a float. Asking for a texture under it gives null instead of
    // misreading the other kind of value.
    EXPECT_EQ(material->GetTexture("TRACKING"), nullptr);
    // Nobody set a queue on these materials, so the default follows from the shader: opaque and
    // transparent ones start in different queues.
    EXPECT_EQ(material->RenderQueue(), RenderState::QUEUE_GEOMETRY);
    EXPECT_EQ(Material::Create(Shader::UNLIT_TRANSPARENT)->RenderQueue(), RenderState::QUEUE_TRANSPARENT);
}

TEST_F(Headless, UnknownShaderIsLoggedNotFatal) {
    LogCapture log;
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    EXPECT_TRUE(log.Contains("no shader named No/Such"));
}

// Every triangle of a primitive faces away from the solid (clockwise seen from outside).
TEST(Primitives, TrianglesFaceOutward) {
    // The name goes into the failure messages, since the shapes share one loop and a bare count
    // would not tell which one broke.
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    };
    const Case cases[] = {
        {"box", Mesh::CreateBox({1, 2, 3})},
        {"plane", Mesh::CreatePlane(4, 4, 3)},
        {"quad", Mesh::CreateQuad(2, 1)},
        {"cylinder", Mesh::CreateCylinder(0.5f, 2)},
        {"sphere", Mesh::CreateSphere(1)},
        {"torus", Mesh::CreateTorus(1.5f, 0.2f)},
        {"frame", Mesh::CreateFrame(3, 3, 0.3f, 0.3f)},
    };
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        ASSERT_GT(m.IndexCount(), 0) << c.name;
        // The loop below reads indices in threes, up to i + 2, and looks up normals by vertex
        // index. These checks stop the test before either could run out of bounds.
        ASSERT_EQ(m.IndexCount() % 3, 0) << c.name;
        ASSERT_EQ(m.Normals().size(), m.Vertices().size()) << c.name;
        int wrong = 0;
        for (int i = 0; i < m.IndexCount(); i += 3) {
            const auto& v = m.Vertices();
            uint32_t a = m.Indices()[i], b = m.Indices()[i + 1], d = m.Indices()[i + 2];
            // For corners (0,0,0), (0,1,0), (1,0,0), clockwise to a viewer looking along +Z, the
            // cross product is (0, 0, -1), which points back at the viewer. Clockwise winding
            // therefore gives an outward face vector.
            Vector3 face = Vector3::Cross(v[b] - v[a], v[d] - v[a]);
            // Zero counts as wrong too, so a triangle without area, whose cross product vanishes,
            // is also caught.
            if (Vector3::Dot(face, m.Normals()[a]) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.name;
        for (const Vector3& n : m.Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f) << c.name;
    }
    // The normals themselves point out of the solid.
    auto sphere = Mesh::CreateSphere(2);
    // The sphere is centred on the origin, so a vertex position is itself the outward direction.
    // The winding check above compares faces with normals and would still pass if both were turned
    // inward.
    for (size_t i = 0; i < sphere->Vertices().size(); ++i)
        EXPECT_GT(Vector3::Dot(sphere->Vertices()[i], sphere->Normals()[i]), 0);
    Bounds frame = Mesh::CreateFrame(3, 2, 0.3f, 0.5f)->GetBounds();
    // The first two arguments are the outer width and height and the last is the depth; the 0.3
    // adds nothing to the bounds.
    EXPECT_EQ(frame.Size(), Vector3(3, 2, 0.5f));
}

TEST(Primitives, BadIndicesAreRefused) {
    LogCapture log;
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    // Index 7 does not exist among three vertices. The whole call is refused with one error and
    // the earlier triangle stays.
    mesh.SetTriangles({0, 1, 7});
    EXPECT_EQ(mesh.Indices(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
}

TEST(Png, RoundTripKeepsEveryPixelAndRowOrder) {
    // Unequal sides make a mix-up of width and height visible.
    Texture2D image(5, 3, false);
    // Red follows the column, green the row, and alpha falls from 1 to 0.6, so a mirrored axis or
    // lost alpha shows up. Pixel (4, 2), for example, holds (1, 1, 0.25, 0.6).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.25f, 1.0f - x * 0.1f));
    std::vector<uint8_t> png = image.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG", 4), 0);
    // Starts at another size, so loading has to resize the texture as well as fill it.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.Width(), 5);
    EXPECT_EQ(back.Height(), 3);
    EXPECT_EQ(back.GetPixels32(), image.GetPixels32());

    std::string path = std::string(NIMBREL_TEST_ARTIFACTS) + "/render/roundtrip.png";
    ASSERT_TRUE(image.WritePng(path));
    auto loaded = Texture2D::LoadFromFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPixels32(), image.GetPixels32());
    // Image files store the top row first; ours is the bottom row.
    EXPECT_EQ(image.GetPixel32(0, 0).g, 0);
}

TEST(Png, BadOrOversizedBytesAreRefusedAndKeepTheTexture) {
    LogCapture log;
    Texture2D texture(2, 2);
    texture.SetPixel(0, 0, Color::Red());
    // A copy by value, so it still shows the old pixels if a refused load were to touch the
    // texture.
    const std::vector<Color32> before = texture.GetPixels32();

    std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(texture.LoadImage(junk));
    EXPECT_FALSE(texture.LoadImage(nullptr, 0));

    // A real header claiming a huge image.
    std::vector<uint8_t> png = Texture2D(1, 1, false).EncodeToPNG();
    // One past the limit, the smallest side that must be refused.
    const uint32_t side = Texture2D::MAX_IMAGE_SIDE + 1;
    const uint8_t big[4] = {static_cast<uint8_t>(side >> 24), static_cast<uint8_t>(side >> 16),
                            static_cast<uint8_t>(side >> 8), static_cast<uint8_t>(side)};
    // PNG stores integers with the high byte first. The width begins at byte 16, after the 8-byte
    // signature, the 4-byte chunk length and the 4-byte chunk type.
    std::copy(big, big + 4, png.begin() + 16);  // IHDR width
    EXPECT_FALSE(texture.LoadImage(png));
    // Cut short in the middle of the data.
    std::vector<uint8_t> truncated = Texture2D(8, 8, false).EncodeToPNG();
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(texture.LoadImage(truncated));

    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.GetPixels32(), before);
    // One error for each refused load: junk, empty input, oversized and truncated. The missing
    // file is tried afterwards, so it does not enter this count.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 4);
    EXPECT_EQ(Texture2D::LoadFromFile("/nonexistent/x.png"), nullptr);
}

TEST_F(Headless, TrailKeepsPointsForItsLifetimeOnly) {
    GameObject* go = GameObject::Create("Ghost");
    TrailRenderer* trail = go->AddComponent<TrailRenderer>();
    trail->SetLifetime(0.1f);
    trail->SetMinVertexDistance(0.5f);
    for (int i = 0; i < 10; ++i) {
        go->GetTransform()->SetPosition({i * 0.2f, 0, 0});
        Frames(1, 0.01f);
    }
    // The object moves 0.2 per frame, so the 0.5 minimum is first passed after three steps. Points
    // fall at x = 0, 0.6, 1.2 and 1.8, and the ten frames last only 0.1 s, too short for the first
    // one to expire.
    EXPECT_EQ(trail->PositionCount(), 4) << "a point every 0.5 m travelled";
    // Twenty frames make 0.2 s, twice the lifetime.
    Frames(20, 0.01f);
    EXPECT_EQ(trail->PositionCount(), 1) << "old points drop; the resting object leaves one";
    trail->SetEmitting(false);
    Frames(20, 0.01f);
    // With emission off, even the point at the resting object goes once its lifetime is over.
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->SetEmitting(true);
    for (int i = 0; i < TrailRenderer::MAX_POINTS + 50; ++i) {
        // A step of 1 passes the minimum distance in each frame, while the tiny frame time lets
        // points pile up faster than they age. The cap is then what limits the count.
        go->GetTransform()->SetPosition({i * 1.0f, 0, 0});
        Frames(1, 0.00001f);
    }
    EXPECT_EQ(trail->PositionCount(), TrailRenderer::MAX_POINTS) << "bounded";
}

}  // namespace
}  // namespace nimbrel::testing
