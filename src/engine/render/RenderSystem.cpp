/*
 * Draws a frame: each camera's visible renderers are collected, sorted and drawn in instanced
 * batches into an offscreen screen buffer or the camera's own texture, then image effects run and
 * the result is scaled and copied to the window. Render drives this through RenderCameraInto,
 * DrawScene and DrawItems, and DrawFullScreen and CopyRegion serve the passes that cover a whole
 * image. The draw lists, the effect list and the instance data are members reused from camera to
 * camera, so only one camera may draw at a time. GL objects are made by EnsureDefaults, which has
 * to run before drawing.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

// Upper limit of one batch, and so the fixed size of the instance buffer: 512 matrices of 16
// floats are 8192 floats, or 32768 bytes. DrawItems splits longer runs, because DrawBatch copies
// matrices without checking the count.
constexpr int MAX_INSTANCES = 512;
constexpr int FLOATS_PER_INSTANCE = 16;
// First of four consecutive attribute locations, 4 to 7, that carry the model matrix four floats
// at a time. Mesh attributes must stay below 4, and instanced shaders must read the matrix from
// these locations.
constexpr GLuint INSTANCE_ATTRIBUTE = 4;

// Property id that CopyRegion uses; it stays -1 until EnsureDefaults creates the region copy
// material.
int g_sourceRect = -1;

constexpr const char* REGION_COPY_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _SourceRect;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, _SourceRect.xy + v_UV * _SourceRect.zw);
}
)";

// Points with a*x + b*y + c*z + d >= 0 are on the inner side. The normal is not scaled to unit
// length, so the value gives a side and not a distance in world units.
struct Plane {
    float a, b, c, d;
};

// Planes of a GL clip-space frustum (Gribb and Hartmann), pointing inward.
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
    auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vector4 a, Vector4 b, float sign) {
        return Plane{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
    };
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The lower limit
    // x + w >= 0 is row 3 plus row 0 applied to the point, the upper limit w - x >= 0 is row 3
    // minus row 0. The near plane also uses -w, as GL depth does.
    out[0] = make(r3, r0, 1);
    out[1] = make(r3, r0, -1);
    out[2] = make(r3, r1, 1);
    out[3] = make(r3, r1, -1);
    out[4] = make(r3, r2, 1);
    out[5] = make(r3, r2, -1);
}

// Rejects a box only when it lies wholly behind one plane, so a box near a frustum corner can pass
// though it is out of view; that costs a draw but never drops a visible object. For the plane x >=
// -10 and a center at x = -12 the distance is -2: extents of 3 give 1 and the box stays, extents
// of 1 give -1 and it goes.
bool BoxInFrustum(const Bounds& b, const Plane planes[6]) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        float distance = p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d;
        // Reach of the box along the plane's normal. It carries the same scale as the distance, so
        // the sign of their sum is right without normalizing the plane.
        float radius =
            std::fabs(p.a) * b.extents.x + std::fabs(p.b) * b.extents.y + std::fabs(p.c) * b.extents.z;
        if (distance + radius < 0) return false;
    }
    return true;
}

// True when the determinant of the upper 3x3 part is negative, which turns the winding of
// triangles around. A scale of (-1, 1, 1) gives -1, while flipping two axes gives +1 and counts as
// not mirrored.
bool Mirrored(const Matrix4x4& m) {
    Vector3 x{m(0, 0), m(1, 0), m(2, 0)}, y{m(0, 1), m(1, 1), m(2, 1)}, z{m(0, 2), m(1, 2), m(2, 2)};
    return Vector3::Dot(Vector3::Cross(x, y), z) < 0;
}

// Packs the sort order into 64 bits, most significant first: 16 bits of queue, 12 of shader, 16 of
// material, 18 of mesh, then the shadow and mirror flags. The queue decides first and like items
// end up side by side for batching. Ids are cut to their field, so two may share a value;
// DrawItems compares the pointers themselves, so that can cost a batch but cannot merge different
// items.
uint64_t SortKey(const DrawItem& item) {
    uint64_t queue = static_cast<uint64_t>(std::clamp(item.DrawMaterial->RenderQueue(), 0, 0xFFFF));
    uint64_t shader = item.DrawMaterial->GetShader() ? item.DrawMaterial->GetShader()->Id() & 0xFFF : 0;
    return queue << 48 | shader << 36 | (static_cast<uint64_t>(item.DrawMaterial->Id()) & 0xFFFF) << 20 |
           (static_cast<uint64_t>(item.DrawMesh->Id()) & 0x3FFFF) << 2 | (item.ReceiveShadows ? 2 : 0) |
           (item.Mirrored ? 1 : 0);
}

}  // namespace

// Drops items that would draw nothing, so callers need not test for them. The list only borrows
// the mesh and material, which must live until the camera has been drawn. CollectDraws fills in
// the sort key, distance, mirroring and shadow receiving afterwards.
void DrawList::Add(Mesh* mesh, Material* material, const Matrix4x4& model, bool castShadows) {
    if (!mesh || !material || mesh->IndexCount() == 0) return;
    DrawItem item;
    item.DrawMesh = mesh;
    item.DrawMaterial = material;
    item.Model = model;
    item.CastShadows = castShadows;
    Items.push_back(item);
}

RenderSystem::RenderSystem() {
    // Sized once for the largest batch; DrawBatch writes into it by index, and EnsureDefaults and
    // DrawBatch take the GL buffer's size from it.
    _instanceData.resize(static_cast<size_t>(MAX_INSTANCES) * FLOATS_PER_INSTANCE);
    _draws.Items.reserve(1024);
}

RenderSystem::~RenderSystem() {
    RenderTexture::ClearTemporaryPool();
    _presentBuffer.reset();
    _screenBuffer.reset();
    // Names from a context that is gone must not be deleted, since the present context may use the
    // same numbers for other objects.
    if (GraphicsDevice::IsCurrent(_generation)) {
        GLuint buffer = _instanceBuffer, vao = _fullScreenVao;
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vao);
    }
}

RenderSystem* RenderSystem::Instance() {
    return Engine::HasCurrent() ? Engine::Current().FindSystem<RenderSystem>() : nullptr;
}

void RenderSystem::SetScreenSize(int width, int height) {
    // A window can report a size of 0; at least one pixel keeps the buffers valid and the
    // divisions by their size defined.
    _screenWidth = std::max(width, 1);
    _screenHeight = std::max(height, 1);
}

int RenderSystem::BufferWidth() const {
    // At scale 0.5 a width of 1920 becomes 960. A tiny window could round down to 0, so the result
    // is held at 1 or more.
    return std::max(1, static_cast<int>(std::lround(_screenWidth * RenderQuality::RenderScale())));
}
int RenderSystem::BufferHeight() const {
    return std::max(1, static_cast<int>(std::lround(_screenHeight * RenderQuality::RenderScale())));
}

// Brings the buffer to the current size and sample count on each call, so a changed quality
// setting needs no further notice. The pointer stays owned by this class.
RenderTexture* RenderSystem::ScreenBuffer() {
    int samples = std::max(RenderQuality::AntiAliasing(), 1);
    if (!_screenBuffer) {
        _screenBuffer = std::make_unique<RenderTexture>(BufferWidth(), BufferHeight(), 24, samples);
    } else {
        _screenBuffer->Resize(BufferWidth(), BufferHeight());
        _screenBuffer->SetSamples(samples);
    }
    return _screenBuffer.get();
}

// Returns the screen buffer itself when the render scale leaves the size unchanged, so callers
// must be ready for both to be the same object. Otherwise a second buffer of the window's size
// holds the scaled picture.
RenderTexture* RenderSystem::PresentBuffer() {
    RenderTexture* screen = ScreenBuffer();
    if (screen->Width() == _screenWidth && screen->Height() == _screenHeight) return screen;
    if (!_presentBuffer)
        _presentBuffer = std::make_unique<RenderTexture>(_screenWidth, _screenHeight, 0, 1);
    else
        _presentBuffer->Resize(_screenWidth, _screenHeight);
    return _presentBuffer.get();
}

uint32_t RenderSystem::ScreenReadFramebuffer() {
    return PresentBuffer()->ReadFramebuffer();
}

void RenderSystem::EnsureDefaults() {
    // Cheap on repeated calls: work is done only the first time or after the GL context has been
    // replaced.
    if (GraphicsDevice::IsCurrent(_generation) && _instanceBuffer) return;
    _generation = GraphicsDevice::Generation();
    _shadowMap.EnsureContext();
    GLuint buffer = 0, vao = 0;
    glGenBuffers(1, &buffer);
    glGenVertexArrays(1, &vao);
    _instanceBuffer = buffer;
    _fullScreenVao = vao;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // These are created only when missing and are kept when the context changes, unlike the raw GL
    // names above, which are made anew.
    if (!_white) _white = Texture2D::FromColor(Color::White());
    if (!_shadowShader) _shadowShader = Shader::Find("Hidden/ShadowCaster");
    if (!_copyMaterial) _copyMaterial = Material::Create(Shader::BLIT_COPY);
    if (!_regionCopy) {
        _regionCopy =
            std::make_shared<Material>(Shader::CreateImageEffect("Hidden/RegionCopy", REGION_COPY_FRAGMENT));
        g_sourceRect = Shader::PropertyToId("_SourceRect");
    }
    GraphicsDevice::CheckErrors("RenderSystem::EnsureDefaults");
}

void RenderSystem::BindFramebuffer(RenderTexture* target) {
    // Null stands for framebuffer 0, the window's own.
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->DrawFramebuffer() : 0);
}

// ---------------------------------------------------------------------------------------------------------------

void RenderSystem::Render() {
    _stats = {};
    if (!GraphicsDevice::HasContext()) return;
    // Without a window the size last given to SetScreenSize stays in use.
    if (Window* window = Window::Current()) SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
    EnsureDefaults();

    // Nothing of the last frame shows where no camera draws.
    BindFramebuffer(ScreenBuffer());
    glViewport(0, 0, _screenBuffer->Width(), _screenBuffer->Height());
    // glClear obeys the scissor rectangle and the depth mask, so state left over from earlier
    // drawing could leave parts of the buffer or its depth untouched.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _screenBuffer->MarkDrawn();

    // Works on a copy because camera hooks can change the list of cameras while it is being
    // walked.
    _cameraOrder.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    // Insertion sort: stable like the enable order, and free of the buffer std::stable_sort allocates.
    for (size_t i = 1; i < _cameraOrder.size(); ++i)
        for (size_t j = i; j > 0 && _cameraOrder[j]->Depth() < _cameraOrder[j - 1]->Depth(); --j)
            std::swap(_cameraOrder[j], _cameraOrder[j - 1]);
    // Lower depths draw first, so later cameras land on top. The strict comparison in the sort
    // leaves cameras of equal depth in their enable order.
    for (size_t i = 0; i < _cameraOrder.size(); ++i) {
        Camera* camera = _cameraOrder[i];
        // A camera's hooks may disable or destroy later cameras.
        if (std::find(Camera::AllCameras().begin(), Camera::AllCameras().end(), camera) ==
            Camera::AllCameras().end())
            continue;
        RenderCameraInto(*camera, camera->TargetTexture().get(), true);
    }
    // Scaling comes before the event, so listeners draw their overlays on the finished picture at
    // window size, and presenting comes last so that it includes them.
    ScaleToWindow();
    OnBeforePresent.Invoke(PresentBuffer());
    if (_present && Window::Current()) Present();
    _lastStats = _stats;
    GraphicsDevice::CheckErrors("RenderSystem::Render");
}

void RenderSystem::EndFrame() {
    RenderTexture::CollectTemporaries();
}

// Draws one camera at once, outside the ordered pass. The screen size is not refreshed here, so a
// camera without a target texture uses the size already set.
void RenderSystem::RenderCamera(Camera& camera) {
    if (!GraphicsDevice::HasContext()) return;
    EnsureDefaults();
    RenderCameraInto(camera, camera.TargetTexture().get(), true);
}

// Only the 3D picture is drawn at the render scale; the overlays that follow draw at the window's own size.
void RenderSystem::ScaleToWindow() {
    RenderTexture* screen = ScreenBuffer();
    RenderTexture* present = PresentBuffer();
    if (present == screen) return;
    // Both first: making a framebuffer binds it, which would undo a binding made before.
    const GLuint from = screen->ReadFramebuffer(), to = present->DrawFramebuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Linear filtering because the two sizes differ here; Present copies pixel for pixel and can
    // use nearest.
    glBlitFramebuffer(0, 0, screen->Width(), screen->Height(), 0, 0, present->Width(), present->Height(),
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    present->MarkDrawn();
}

void RenderSystem::Present() {
    RenderTexture* buffer = PresentBuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer->ReadFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, buffer->Width(), buffer->Height(), 0, 0, _screenWidth, _screenHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::RenderCameraInto(Camera& camera, RenderTexture* target, bool runEffects) {
    // A nested call would overwrite the draw and effect lists the outer camera is still using, so
    // it is refused. The counter rises before OnPreRender and falls after OnPostRender, so a
    // request from either hook is refused too.
    if (_renderDepth > 0) {
        Log::Error(Str("RenderSystem :: RenderCamera :: ", camera.GetGameObject()->Name(),
                       " asked to draw while another camera draws; skipped"));
        return;
    }
    ++_renderDepth;
    ++_stats.Cameras;
    Camera::OnPreRender.Invoke(&camera);

    RenderTexture* final = target ? target : ScreenBuffer();
    Rect r = camera.ViewportRect();
    // Edges are rounded, not widths, so neighbouring viewports meet exactly. On a target 1001 wide
    // the halves share the edge 500.5, rounded to 501: the left takes 0 to 501, the right 501 to
    // 1001. Rounding each width by itself would give 501 twice and run one pixel over.
    float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
    float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
    int vx = static_cast<int>(std::lround(x0 * final->Width()));
    int vy = static_cast<int>(std::lround(y0 * final->Height()));
    int vw = std::max(1, static_cast<int>(std::lround(x1 * final->Width())) - vx);
    int vh = std::max(1, static_cast<int>(std::lround(y1 * final->Height())) - vy);

    std::vector<ImageEffect*>& effects = _effects;
    effects.clear();
    if (runEffects) {
        camera.GetGameObject()->GetComponents(effects);
        // Disabled effects are removed first, so that the last one in the list is really the one
        // that writes the final image.
        std::erase_if(effects, [](ImageEffect* e) { return !e->IsActiveAndEnabled(); });
    }

    if (effects.empty()) {
        DrawScene(camera, final, vx, vy, vw, vh);
    } else {
        // The scene is drawn into a texture the size of the viewport, with the sample count of the
        // final target, so effects can read it.
        RenderTexture* source = RenderTexture::GetTemporary(vw, vh, 24, final->Samples());
        if (camera.ClearFlags() != CameraClearFlags::SOLID_COLOR) {
            // Cameras that draw over earlier ones start from what the target already shows.
            float fw = static_cast<float>(final->Width()), fh = static_cast<float>(final->Height());
            CopyRegion(final, Vector4(vx / fw, vy / fh, vw / fw, vh / fh), source, {0, 0, vw, vh});
        }
        DrawScene(camera, source, 0, 0, vw, vh);
        // An effect writes the whole of its destination, so the last one may write straight into
        // the final target only if the viewport covers it all.
        bool fullTarget = vx == 0 && vy == 0 && vw == final->Width() && vh == final->Height();
        for (size_t i = 0; i < effects.size(); ++i) {
            bool last = i + 1 == effects.size();
            RenderTexture* destination =
                last && fullTarget ? final : RenderTexture::GetTemporary(vw, vh, 0, 1, FilterMode::BILINEAR);
            RenderTexture* previousActive = RenderTexture::Active();
            RenderTexture::SetActive(destination);
            effects[i]->OnRenderImage(source, destination);
            RenderTexture::SetActive(previousActive);
            // Each pass frees its input and hands its output on, so at most two temporaries are
            // held at a time. With two effects on a full target: the scene goes to A, the first
            // effect reads A and writes B, the second reads B and writes the final target.
            RenderTexture::ReleaseTemporary(source);
            source = destination;
        }
        // Still a temporary here when the viewport covers only part of the target: it is copied
        // into its rectangle and released. When the last effect wrote the final target directly,
        // nothing may be released.
        if (source != final) {
            CopyRegion(source, Vector4(0, 0, 1, 1), final, {vx, vy, vw, vh});
            RenderTexture::ReleaseTemporary(source);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    Camera::OnPostRender.Invoke(&camera);
    --_renderDepth;
}

// Fills three lists from the enabled renderers on the camera's layers: opaque, transparent and
// shadow casters. The lists hold copies, so one item can be both a caster and visible. Returns the
// number of visible items, without casters.
int RenderSystem::CollectDraws(Camera& camera) {
    _draws.Items.clear();
    _opaque.clear();
    _transparent.clear();
    _casters.clear();
    _draws.ViewCamera = &camera;
    Transform* t = camera.GetTransform();
    _draws.ViewPosition = t->Position();
    _draws.ViewForward = t->Forward();

    Plane planes[6];
    FrustumPlanes(camera.ViewProjectionMatrix(), planes);
    Light* sun = Light::Sun();
    const bool wantShadows = ShadowMap::Casts(sun);
    const float casterRange = ShadowMap::CasterRange();
    const int mask = camera.CullingMask();

    for (Renderer* renderer : Renderer::All()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        int layer = renderer->GetGameObject()->Layer();
        if (!(static_cast<uint32_t>(mask) & (1u << layer))) continue;
        Bounds bounds = renderer->WorldBounds();
        bool visible = BoxInFrustum(bounds, planes);
        // An object outside the view can still throw a shadow into it, so casters are chosen by
        // range and not by the frustum. The range is measured to the near side of a sphere around
        // the box: a center 90 away with extents of length 15 counts as 75.
        bool caster =
            wantShadows && renderer->CastShadows() == ShadowCastingMode::ON &&
            Vector3::Distance(bounds.center, _draws.ViewPosition) - bounds.extents.Magnitude() < casterRange;
        if (!visible && !caster) continue;
        // A renderer may add several items; those from this index on are its own and take its
        // settings.
        size_t begin = _draws.Items.size();
        renderer->Collect(_draws);
        for (size_t i = begin; i < _draws.Items.size(); ++i) {
            DrawItem& item = _draws.Items[i];
            item.ReceiveShadows = renderer->ReceiveShadows();
            item.Mirrored = Mirrored(item.Model);
            item.Key = SortKey(item);
            // Lines and trails sit at the origin of their identity transform: their bounds say where they
            // are.
            item.Distance = Vector3::Dot(bounds.center - _draws.ViewPosition, _draws.ViewForward);
            // Needs both a late queue and a blending shader. Other items go to the opaque list,
            // where the queue still leads the sort order, and only they can cast shadows.
            bool transparent = item.DrawMaterial->RenderQueue() >= RenderState::QUEUE_TRANSPARENT - 500 &&
                               item.DrawMaterial->GetShader() &&
                               item.DrawMaterial->GetShader()->State().Blend != BlendMode::OPAQUE;
            if (caster && item.CastShadows && !transparent) _casters.push_back(item);
            if (!visible) continue;
            (transparent ? _transparent : _opaque).push_back(item);
        }
    }
    std::sort(_opaque.begin(), _opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.Key < b.Key; });
    // The shadow pass draws with one shader and ignores materials, so the mesh alone decides how
    // casters group.
    std::sort(_casters.begin(), _casters.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.DrawMesh->Id() < b.DrawMesh->Id(); });
    // Blending depends on order, so within a queue farther items come first. Equal distances fall
    // back to the key, which keeps like items together for batching.
    std::sort(_transparent.begin(), _transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        int qa = a.DrawMaterial->RenderQueue(), qb = b.DrawMaterial->RenderQueue();
        if (qa != qb) return qa < qb;
        return a.Distance != b.Distance ? a.Distance > b.Distance : a.Key < b.Key;
    });
    return static_cast<int>(_opaque.size() + _transparent.size());
}

void RenderSystem::RenderShadowMap(Camera& camera, const Light& light) {
    const ShadowMap::LightView view = _shadowMap.BeginPass(camera, light);
    DrawItems(_casters, view.ViewProjection, view.Center, true);
    _shadowMap.EndPass();
    _stats.ShadowCasters += static_cast<int>(_casters.size());
}

void RenderSystem::DrawScene(Camera& camera, RenderTexture* target, int vx, int vy, int width, int height) {
    CollectDraws(camera);
    // Shadows start switched off for each camera and are set up again only if it has a sun and
    // casters.
    _shadowMap.Disable();
    Light* sun = Light::Sun();
    if (sun && !_casters.empty()) RenderShadowMap(camera, *sun);

    // Target, viewport and scissor are set after the shadow pass, which draws with settings of its
    // own.
    BindFramebuffer(target);
    glViewport(vx, vy, width, height);
    // The viewport does not limit glClear; without the scissor a camera with a small viewport
    // would clear the whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, width, height);
    glDepthMask(GL_TRUE);
    switch (camera.ClearFlags()) {
        case CameraClearFlags::SOLID_COLOR: {
            Color c = camera.BackgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::DEPTH:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::NOTHING:
            break;
    }
    Matrix4x4 viewProj = camera.ViewProjectionMatrix();
    Vector3 position = camera.GetTransform()->Position();
    const Vector3 forward = camera.GetTransform()->Forward();
    // The fourth component tells shaders whether the view is orthographic (1) or perspective (0).
    _viewForward = {forward.x, forward.y, forward.z, camera.Orthographic() ? 1.0f : 0.0f};
    DrawItems(_opaque, viewProj, position, false);
    DrawItems(_transparent, viewProj, position, false);
    glDisable(GL_SCISSOR_TEST);
    // Transparent items may have left depth writes off, and a later depth clear would then do
    // nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    target->MarkDrawn();
}

// Sets the state in full for each batch, so nothing carries over from the one before. A mirrored
// object in a view with inverted culling is flipped twice and keeps the normal winding.
void RenderSystem::SetRenderState(const RenderState& state, bool mirrored, bool shadowPass) {
    if (state.Blend == BlendMode::OPAQUE || shadowPass) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75, where the color factors would give 0.5. Blend modes other than this
        // one add the color scaled by its alpha.
        if (state.Blend == BlendMode::ALPHA)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (state.DepthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // The shadow pass exists to write depth, so it does so whatever the shader's state says.
    glDepthMask(state.DepthWrite || shadowPass ? GL_TRUE : GL_FALSE);
    if (state.Cull == CullMode::OFF) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(state.Cull == CullMode::BACK ? GL_BACK : GL_FRONT);
    }
    // Left-handed: front faces wind clockwise on screen; a mirroring transform or a mirrored view swaps that.
    glFrontFace(mirrored != Graphics::InvertCulling() ? GL_CCW : GL_CW);
}

// Joins runs of neighbouring items that share mesh, mirroring, material and shadow receiving into
// instanced draws; it does not reorder, so the sorting done before decides how well this works. A
// run of 1300 equal items becomes batches of 512, 512 and 276.
void RenderSystem::DrawItems(std::vector<DrawItem>& items, const Matrix4x4& viewProj, Vector3 cameraPosition,
                             bool shadowPass) {
    Shader* boundShader = nullptr;
    Material* boundMaterial = nullptr;
    size_t i = 0;
    while (i < items.size()) {
        const DrawItem& first = items[i];
        size_t j = i + 1;
        while (j < items.size() && j - i < static_cast<size_t>(MAX_INSTANCES) &&
               items[j].DrawMesh == first.DrawMesh && items[j].Mirrored == first.Mirrored &&
               (shadowPass || (items[j].DrawMaterial == first.DrawMaterial &&
                               items[j].ReceiveShadows == first.ReceiveShadows)))
            ++j;
        Shader* shader = shadowPass ? _shadowShader.get() : first.DrawMaterial->GetShader().get();
        // A shader that is missing or failed to build costs its whole batch, while the rest of the
        // list still draws.
        if (!shader || !shader->IsSupported()) {
            i = j;
            continue;
        }
        // Textures resolve (and may rebind framebuffers) before drawing starts.
        if (!shadowPass && first.DrawMaterial != boundMaterial) _white->NativeTexture();
        if (shader != boundShader) {
            shader->Bind();
            boundShader = shader;
            // Uniforms belong to a shader program, so after a switch the material has to be
            // applied again even if it is the same one.
            boundMaterial = nullptr;
            SetViewUniforms(*shader, viewProj, cameraPosition, shadowPass);
        }
        if (!shadowPass && first.DrawMaterial != boundMaterial) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, _white->NativeTexture());
            first.DrawMaterial->Apply(*shader, 1);
            boundMaterial = first.DrawMaterial;
        }
        if (!shadowPass) _shadowMap.ApplyReceiving(shader->Uniforms(), first.ReceiveShadows);
        SetRenderState(shader->State(), first.Mirrored, shadowPass);
        DrawBatch(items, i, j - i, shadowPass);
        i = j;
    }
    glBindVertexArray(0);
}

// Called once for each shader switch, since the values hold for the bound program until it is set
// again. A negative location means the shader lacks that uniform.
void RenderSystem::SetViewUniforms(Shader& shader, const Matrix4x4& viewProj, Vector3 cameraPosition,
                                   bool shadowPass) {
    const Shader::Standard& u = shader.Uniforms();
    glUniformMatrix4fv(u.ViewProj, 1, GL_FALSE, viewProj.Data());
    if (u.CameraPosition >= 0)
        glUniform3f(u.CameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    if (u.ViewForward >= 0)
        glUniform4f(u.ViewForward, _viewForward.x, _viewForward.y, _viewForward.z, _viewForward.w);
    const bool lit = shader.State().Lit && !shadowPass;
    if (lit) {
        const Light* sun = Light::Sun();
        // Without a sun the light is black, so the direction is only a placeholder and ambient
        // light remains.
        Vector3 dir = sun ? sun->Direction() : Vector3(0, -1, 0);
        Color lc = sun ? sun->LightColor() * sun->Intensity() : Color::Black();
        Color ambient = RenderSettings::AmbientLight();
        Color fog = RenderSettings::FogColor();
        glUniform3f(u.LightDirection, dir.x, dir.y, dir.z);
        glUniform3f(u.LightColor, lc.r, lc.g, lc.b);
        glUniform3f(u.Ambient, ambient.r, ambient.g, ambient.b);
        glUniform4f(u.FogColor, fog.r, fog.g, fog.b, fog.a);
        glUniform4f(u.FogParams, RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                    RenderSettings::Fog() ? 1.0f : 0.0f, 0.0f);
    }
    _shadowMap.Apply(u, lit);
}

void RenderSystem::DrawBatch(const std::vector<DrawItem>& items, size_t first, size_t count,
                             bool shadowPass) {
    Mesh& mesh = *items[first].DrawMesh;
    for (size_t k = 0; k < count; ++k)
        std::copy_n(items[first + k].Model.Data(), FLOATS_PER_INSTANCE,
                    &_instanceData[k * FLOATS_PER_INSTANCE]);
    // Must come before the attribute setup: the calls below are recorded in the vertex array that
    // this binds. A result of 0 means there is nothing to draw with.
    if (!mesh.Bind()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Orphan the buffer so the driver need not wait for the previous batch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * FLOATS_PER_INSTANCE * sizeof(float)),
                    _instanceData.data());
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(INSTANCE_ATTRIBUTE + c);
        glVertexAttribPointer(INSTANCE_ATTRIBUTE + c, 4, GL_FLOAT, GL_FALSE,
                              FLOATS_PER_INSTANCE * sizeof(float),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(c * 4 * sizeof(float))));
        // A divisor of 1 advances the matrix once per instance instead of once per vertex.
        glVertexAttribDivisor(INSTANCE_ATTRIBUTE + c, 1);
    }
    GLenum mode = mesh.Topology() == MeshTopology::LINES ? GL_LINES : GL_TRIANGLES;
    glDrawElementsInstanced(mode, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++_stats.DrawCalls;
    // Casters are counted in RenderShadowMap, so the shadow pass adds only to the draw calls here.
    if (shadowPass) return;
    _stats.Instances += static_cast<int>(count);
    // 36 indices drawn 10 times add 36 / 3 * 10 = 120 triangles.
    if (mode == GL_TRIANGLES) _stats.Triangles += mesh.IndexCount() / 3 * static_cast<int>(count);
}

// Draws source over the whole destination with the material's shader. A null destination means the
// screen buffer, a null material a plain copy and a null source the white texture.
void RenderSystem::DrawFullScreen(Texture* source, RenderTexture* destination, Material* material) {
    if (!GraphicsDevice::HasContext()) return;
    EnsureDefaults();
    RenderTexture* target = destination ? destination : ScreenBuffer();
    RenderTexture* copy = nullptr;
    if (source == target) {
        // Sampling the image being written is undefined; read from a copy.
        copy = RenderTexture::GetTemporary(target->Width(), target->Height());
        // Goes one level deep only: here source and destination differ, so the inner call does not
        // come back to this branch.
        DrawFullScreen(source, copy, nullptr);
        source = copy;
    }
    Material* used = material ? material : _copyMaterial.get();
    Shader* shader = used->GetShader().get();
    if (!shader || !shader->IsSupported()) {
        if (material) Log::Error("Graphics :: Blit :: the material's shader does not build; copied instead");
        used = _copyMaterial.get();
        shader = used->GetShader().get();
        if (!shader || !shader->IsSupported()) return;
    }
    // Resolved before the target is bound, because fetching a texture can change the framebuffer
    // binding.
    uint32_t sourceTexture = source ? source->NativeTexture() : _white->NativeTexture();
    BindFramebuffer(target);
    glViewport(0, 0, target->Width(), target->Height());
    glDisable(GL_SCISSOR_TEST);
    SetRenderState(shader->State(), false, false);
    shader->Bind();
    // The material goes first, so that its own main texture is replaced by the source on unit 0
    // just below.
    used->Apply(*shader, 1);
    const Shader::Standard& u = shader->Uniforms();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    if (u.MainTex >= 0) glUniform1i(u.MainTex, 0);
    if (u.MainTexelSize >= 0 && source)
        glUniform4f(u.MainTexelSize, 1.0f / source->Width(), 1.0f / source->Height(),
                    static_cast<float>(source->Width()), static_cast<float>(source->Height()));
    if (u.Time >= 0) glUniform1f(u.Time, Engine::HasCurrent() ? Time::Elapsed() : 0.0f);
    glBindVertexArray(_fullScreenVao);
    // One triangle with no vertex buffer; the vertex shader has to work out the corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    target->MarkDrawn();
    ++_stats.DrawCalls;
    if (copy) RenderTexture::ReleaseTemporary(copy);
}

// The source rectangle is in 0..1 texture coordinates, the viewport in target pixels; pixels
// outside the viewport stay as they are. Relies on EnsureDefaults having made the material.
void RenderSystem::CopyRegion(RenderTexture* source, Vector4 sourceRect, RenderTexture* target,
                              RectInt viewport) {
    // A shader pass rather than a framebuffer blit: blits cannot write into multisampled targets.
    uint32_t texture = source->NativeTexture();
    Shader* shader = _regionCopy->GetShader().get();
    if (!shader || !shader->IsSupported()) return;
    BindFramebuffer(target);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_SCISSOR_TEST);
    SetRenderState(shader->State(), false, false);
    shader->Bind();
    _regionCopy->SetVector(g_sourceRect, sourceRect);
    _regionCopy->Apply(*shader, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(shader->Uniforms().MainTex, 0);
    glBindVertexArray(_fullScreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    target->MarkDrawn();
    ++_stats.DrawCalls;
}

// Null captures the window-sized picture. ReadPixels reads from the active render texture, so the
// source is made active for the read and the former one is put back.
std::shared_ptr<Texture2D> RenderSystem::Capture(RenderTexture* target) {
    RenderTexture* source = target ? target : PresentBuffer();
    auto image = std::make_shared<Texture2D>(source->Width(), source->Height(), false);
    RenderTexture* previous = RenderTexture::Active();
    RenderTexture::SetActive(source);
    image->ReadPixels({0, 0, source->Width(), source->Height()}, 0, 0);
    RenderTexture::SetActive(previous);
    return image;
}

void Graphics::Blit(Texture* source, RenderTexture* destination) {
    Blit(source, destination, nullptr);
}

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material) {
    // Without a running engine or render system the blit does nothing.
    if (RenderSystem* system = RenderSystem::Instance())
        system->DrawFullScreen(source, destination, material);
}

}  // namespace nimbrel
