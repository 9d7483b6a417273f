/*
 * Keeps the list of registered canvases and turns it into one mesh per frame, and answers pointer
 * hit tests over the same hierarchy. Drawing and raycasting share Walk, which carries canvas-group
 * state and the mask clip down the tree, so both see graphics in the same order and under the same
 * clip. Placement must come before layout, and layout before BuildMesh, since each step reads the
 * rectangles left by the one before. DrawOverScene does the whole sequence when the renderer
 * presents and sets a flag that makes Render do nothing later in that frame; BeginFrame clears it.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIRendererGL.h"

namespace nimbrel {
namespace {

// Passed by value through Walk, so a change made at one object reaches its descendants but not its
// siblings.
struct WalkState {
    CanvasGroup::State group;
    bool clip = false;
    Rect clipRect;
};

// Visits every graphic of a root canvas in draw order with the canvas-group state and mask clip that apply to
// it. visit(graphic, state, drawable): drawable is false for a mask's own graphic that is hidden.
template <class Visit>
void Walk(GameObject* go, const Canvas* root, WalkState state, Visit& visit) {
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    Transform* transform = go->GetTransform();
    if (auto* rect = dynamic_cast<RectTransform*>(transform)) {
        const UIParts& parts = rect->Parts();
        // The root itself is exempt: it may well override sorting, and stopping on it would leave
        // nothing to visit.
        if (parts.canvas && go != root->GetGameObject()) {
            if (!parts.canvas->Enabled()) return;         // a disabled canvas hides its subtree
            if (parts.canvas->OverrideSorting()) return;  // drawn as a canvas of its own
        }
        for (const auto& g : parts.groups)
            if (g.component->IsActiveAndEnabled()) state.group = g.role->Apply(state.group);
        const Mask* mask = parts.mask && parts.mask->IsActiveAndEnabled() ? parts.mask : nullptr;
        // Visited before the mask below takes effect, so a mask clips its descendants but not the
        // graphics on its own object. A hidden mask graphic is still reported, because raycasts
        // can hit it.
        for (size_t i = 0; i < parts.graphics.size(); ++i)
            if (parts.graphics[i].component->IsActiveAndEnabled())
                visit(*parts.graphics[i].role, state, !mask || mask->ShowMaskGraphic());
        if (mask) {
            Rect r = rect->WorldRect();
            // Nested masks can only narrow the clip: spans 0 to 100 and 50 to 150 leave 50 to 100.
            state.clipRect = state.clip ? Rect::Intersect(state.clipRect, r) : r;
            state.clip = true;
        }
    }
    for (Transform* child : transform->Children()) Walk(child->GetGameObject(), root, state, visit);
}

// Axis-aligned bounds of a transformed rectangle. All four corners are needed because of rotation:
// a 2 x 2 square centred on the origin and turned by 45 degrees spans about -1.41 to 1.41 on both
// axes.
Rect ScreenBounds(const Matrix4x4& m, Rect local) {
    Vector3 c[4] = {{local.XMin(), local.YMin(), 0},
                    {local.XMin(), local.YMax(), 0},
                    {local.XMax(), local.YMax(), 0},
                    {local.XMax(), local.YMin(), 0}};
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vector3& p : c) {
        p = m.MultiplyPoint3x4(p);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Starts from the parent because Walk applies the groups on the canvas's own object itself. The
// clip starts disabled, so masks above a nested root canvas do not cut it.
WalkState InitialState(const Canvas* canvas) {
    WalkState s;
    Transform* parent = canvas->GetTransform()->Parent();
    if (parent) s.group = CanvasGroup::Effective(parent->GetGameObject());
    return s;
}

}  // namespace

// Any canvas brings the event system along, so pointer input reaches it without anyone asking for it.
UISystem::UISystem() : _engine(&Engine::Current()) {
    _engine->GetSystem<EventSystem>();
    RenderSystem::OnBeforePresent.Add(this, &UISystem::DrawOverScene);
}

UISystem::~UISystem() {
    RenderSystem::OnBeforePresent.Remove(this, &UISystem::DrawOverScene);
}

// The atlas is reset here, ahead of the frame's mesh, and not between building a mesh and drawing
// it.
void UISystem::BeginFrame() {
    _updatedThisFrame = false;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (atlas.NeedsReset()) atlas.Reset();
}

void UISystem::DrawOverScene(RenderTexture* buffer) {
    RenderSystem* renderer = RenderSystem::Instance();
    // The event is static, so it can also fire while another engine is current; this system then
    // leaves the picture alone.
    if (!buffer || !renderer || &Engine::Current() != _engine) return;
    // Laid out in window pixels, where the pointer is; the buffer is window-sized unless a test sizes it.
    Vector2 size{static_cast<float>(renderer->ScreenWidth()), static_cast<float>(renderer->ScreenHeight())};
    if (size != _screenSize) SetScreenSize(size);
    UpdateCanvases();
    // Set even if the draw below turns out to be impossible, so Render does not repeat the layout.
    _updatedThisFrame = true;
    BuildMesh();
    if (Prepare()) {
        // Vertices are scaled by the window size but the viewport is the buffer's. In a 960-wide
        // buffer under a 1920-wide window, x = 960 lands on pixel 480.
        _gl->Draw(_mesh, _screenSize, buffer->DrawFramebuffer(), buffer->Width(), buffer->Height());
        buffer->MarkDrawn();
    }
}

// Without a GL context this stops after layout; call BuildMesh to get the mesh headless.
void UISystem::Render() {
    if (_updatedThisFrame) return;  // the renderer's hook did it
    UpdateCanvases();
    // A GL context without our renderer: draw straight onto the window.
    if (!UIRendererGL::ContextCurrent() || RenderSystem::Instance()) return;
    BuildMesh();
    DrawMesh();
}

void UISystem::SetScreenSize(Vector2 size) {
    // Written as a negated test so that NaN is rejected along with zero and negative sizes.
    if (!(size.x > 0 && size.y > 0)) {
        Log::Warning(Str("UISystem :: SetScreenSize :: ignored ", size));
        return;
    }
    _screenSize = size;
    for (size_t i = 0; i < _canvases.size(); ++i) PlaceCanvas(*_canvases[i]);
}

// Registering twice keeps a single entry but places the canvas again. The list holds raw pointers,
// so a canvas must be unregistered before it is destroyed.
void UISystem::Register(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
    PlaceCanvas(*canvas);
}

void UISystem::Unregister(Canvas* canvas) {
    std::erase(_canvases, canvas);
}

void UISystem::PlaceCanvas(Canvas& canvas) {
    RectTransform* rect = canvas.GetRectTransform();
    if (!rect || !canvas.IsTopLevel()) return;
    float scale = canvas._scaleFactor;
    if (auto* scaler = canvas.GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        scale = scaler->ComputeScaleFactor(_screenSize);
    // Also catches NaN; the screen size is divided by this value below.
    if (!(scale > 0)) scale = 1.0f;
    canvas._scaleFactor = scale;
    Vector3 scale3{scale, scale, scale};
    if (rect->LocalScale() != scale3) rect->SetLocalScale(scale3);
    if (rect->LocalRotation() != Quaternion()) rect->SetLocalRotation(Quaternion());
    rect->SetPivot({0.5f, 0.5f});
    // The size shrinks by the factor that the local scale multiplies back: at scale 2, a 1920 x
    // 1080 screen gives a 960 x 540 canvas that still covers it. With the pivot in the middle,
    // centring the position puts the lower-left corner at the origin.
    rect->SetSizeDelta(_screenSize / scale);
    Vector3 centre{_screenSize.x * 0.5f, _screenSize.y * 0.5f, 0};
    Vector3 at = rect->Position();
    // Only x and y are forced; the canvas keeps its own z.
    if (at.x != centre.x || at.y != centre.y) rect->SetPosition({centre.x, centre.y, at.z});
}

void UISystem::SortRoots(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : _canvases)
        if (c->IsRootCanvas()) out.push_back(c);
    // Insertion sort: a handful of canvases, and unlike std::stable_sort it needs no buffer.
    auto before = [](const Canvas* a, const Canvas* b) {
        // Lower orders are drawn first and so end up underneath. On a tie, the canvas with the
        // lower enable sequence goes below.
        if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
        return a->EnableSequence() < b->EnableSequence();
    };
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

// The reference points at a member that the next call refills. Raycasts sort into a separate list,
// so they do not disturb a loop over this one.
const std::vector<Canvas*>& UISystem::SortedRootCanvases() {
    SortRoots(_sorted);
    return _sorted;
}

void UISystem::UpdateCanvases() {
    // All canvases are placed before any layout runs, so layout works from rectangles already
    // fitted to the screen.
    for (size_t i = 0; i < _canvases.size(); ++i)
        if (_canvases[i]->IsTopLevel()) PlaceCanvas(*_canvases[i]);
    for (size_t i = 0; i < _canvases.size(); ++i)
        if (_canvases[i]->IsTopLevel())
            LayoutRebuilder::ForceRebuildLayoutImmediate(_canvases[i]->GetRectTransform());
}

void UISystem::BuildMesh() {
    _mesh.Clear();
    auto visit = [this](Graphic& graphic, const WalkState& state, bool drawable) {
        if (!drawable || state.group.alpha <= 0) return;
        const Matrix4x4& m = graphic.GetTransform()->LocalToWorldMatrix();
        // Skips graphics wholly outside the mask before they generate geometry; those that overlap
        // it are clipped by the mesh builder.
        if (state.clip && !state.clipRect.Overlaps(ScreenBounds(m, graphic.LocalBounds()))) return;
        _mesh.SetTransform(m);
        _mesh.SetAlpha(state.group.alpha);
        _mesh.SetClip(state.clip, state.clipRect);
        graphic.PopulateMesh(_mesh);
    };
    for (Canvas* canvas : SortedRootCanvases())
        Walk(canvas->GetGameObject(), canvas, InitialState(canvas), visit);
    GUI::RunPass(_mesh, _screenSize);
}

bool UISystem::Prepare() {
    // A failed shader build is remembered, so it is logged once and not retried every frame.
    if (_glFailed || !UIRendererGL::ContextCurrent()) return false;
    if (_gl && _gl->Generation() != GraphicsDevice::Generation()) _gl.reset();  // made for a lost context
    if (!_gl) {
        _gl = std::make_unique<UIRendererGL>();
        if (!_gl->Ready()) {
            Log::Error("UISystem :: DrawMesh :: the UI shader could not be built; canvases are not drawn");
            _glFailed = true;
            _gl.reset();
            return false;
        }
    }
    return true;
}

// Draws whatever BuildMesh last produced. Framebuffer 0 is the window, where one UI pixel is one
// target pixel.
bool UISystem::DrawMesh() {
    if (!Prepare()) return false;
    _gl->Draw(_mesh, _screenSize, 0, static_cast<int>(_screenSize.x), static_cast<int>(_screenSize.y));
    return true;
}

void UISystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& results) const {
    results.clear();
    // Canvases in draw order; each canvas's hits are collected bottom to top, then the whole list is
    // reversed.
    SortRoots(_raySorted);
    for (Canvas* canvas : _raySorted) {
        auto visit = [&](Graphic& graphic, const WalkState& state, bool) {
            // Alpha is not tested, so a fully transparent graphic can still be hit. A group that
            // is not interactable does not hide its graphics either; that is only recorded in the
            // result.
            if (!graphic.RaycastTarget() || !state.group.blocksRaycasts) return;
            if (state.clip && !state.clipRect.Contains(point)) return;
            if (!graphic.HitTest(point)) return;
            RaycastResult r;
            r.Object = graphic.GetGameObject();
            r.HitGraphic = &graphic;
            r.HitCanvas = canvas;
            r.ScreenPosition = point;
            r.Interactable = state.group.interactable;
            results.push_back(r);
        };
        Walk(canvas->GetGameObject(), canvas, InitialState(canvas), visit);
    }
    // If the first canvas yields a1, a2 and the one above it b1, the list becomes b1, a2, a1.
    std::reverse(results.begin(), results.end());
}

// On a miss, result is left untouched. The per-thread buffer keeps its capacity between calls.
bool UISystem::Raycast(Vector2 point, RaycastResult& result) const {
    thread_local std::vector<RaycastResult> hits;
    RaycastAll(point, hits);
    if (hits.empty()) return false;
    result = hits.front();
    return true;
}

}  // namespace nimbrel
