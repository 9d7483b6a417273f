/*
 * Decides which canvas a UI object draws with, how large a canvas unit is and how groups fade and
 * gate what lies below them. Canvases register with the UISystem while enabled, and changes to the
 * scale, from Canvas or CanvasScaler, end in its PlaceCanvas. Questions about the hierarchy are
 * answered by walking up the parents on each call, with nothing cached, so moving or disabling an
 * object needs no bookkeeping here.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace nimbrel {
namespace {
uint64_t g_enableCounter = 0;

// Starts at the parent, so a canvas is not found above itself. Disabled canvases are passed over,
// which makes a canvas below one count as top-level.
Canvas* EnabledCanvasAbove(const Canvas* canvas) {
    Transform* parent = canvas->GetTransform()->Parent();
    for (Transform* t = parent; t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}
}  // namespace

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated test so that NaN is refused as well.
    if (!(factor > 0)) {
        Log::Warning(
            Str("Canvas :: SetScaleFactor :: ", factor, " is not a positive scale; kept ", _scaleFactor));
        return;
    }
    _scaleFactor = factor;
    if (IsActiveAndEnabled()) UISystem::Get().PlaceCanvas(*this);
}

bool Canvas::IsTopLevel() const {
    return EnabledCanvasAbove(this) == nullptr;
}
bool Canvas::IsRootCanvas() const {
    return _overrideSorting || IsTopLevel();
}

// The loop cannot reach null: a canvas that is not a root has an enabled canvas above it.
Canvas* Canvas::RootCanvas() {
    Canvas* c = this;
    while (!c->IsRootCanvas()) c = EnabledCanvasAbove(c);
    return c;
}

RectTransform* Canvas::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

void Canvas::ForceUpdateCanvases() {
    UISystem::Get().UpdateCanvases();
}

void Canvas::OnEnable() {
    if (!GetRectTransform())
        Log::Error(Str("Canvas :: OnEnable :: '", GetGameObject()->Name(),
                       "' has no RectTransform; create it with GameObject::CreateWith<RectTransform>"));
    // Taken anew on each enable, so a canvas switched off and on again moves behind the others of
    // equal sort order in the sequence.
    _enableSequence = ++g_enableCounter;
    UISystem::Get().Register(this);
}

void Canvas::OnDisable() {
    UISystem::Get().Unregister(this);
}

void CanvasScaler::SetMode(ScaleMode mode) {
    _mode = mode;
    Reapply();
}
void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    // ComputeScaleFactor divides by both sides and takes the logarithm, so zero and negative sizes
    // must not get in.
    if (!(resolution.x > 0 && resolution.y > 0)) {
        Log::Warning(
            Str("CanvasScaler :: SetReferenceResolution :: ", resolution, " is not a positive size"));
        return;
    }
    _referenceResolution = resolution;
    Reapply();
}
void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = Mathf::Clamp01(match);
    Reapply();
}
void CanvasScaler::SetConstantScaleFactor(float factor) {
    if (!(factor > 0)) return;
    _constantScale = factor;
    Reapply();
}

// With the reference 2400 x 1080 and a match of 0.5, a 1200 x 1080 screen gives logarithms -1 and
// 0, blended to -0.5, a scale of about 0.71. Doubling the width to 4800 instead gives about 1.41,
// the exact inverse.
float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (_mode == ScaleMode::CONSTANT_PIXEL_SIZE) return _constantScale;
    if (!(screenSize.x > 0 && screenSize.y > 0)) return 1.0f;
    // Blending in log space keeps the scale symmetric between widening and narrowing the screen.
    float logWidth = std::log2(screenSize.x / _referenceResolution.x);
    float logHeight = std::log2(screenSize.y / _referenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, _match));
}

void CanvasScaler::OnEnable() {
    Reapply();
}

void CanvasScaler::Reapply() {
    // Settings changed while disabled are only stored; OnEnable applies them.
    if (!IsActiveAndEnabled()) return;
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled())
        UISystem::Get().PlaceCanvas(*canvas);
}

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = Mathf::Clamp01(alpha);
}

// Under an inherited alpha of 0.5, a group with 0.4 yields 0.2, or 0.4 if it ignores its parents.
// A flag that is false above stays false unless the group ignores its parents.
CanvasGroup::State CanvasGroup::Apply(State inherited) const {
    State s = _ignoreParentGroups ? State{} : inherited;
    s.alpha *= _alpha;
    s.interactable = s.interactable && _interactable;
    s.blocksRaycasts = s.blocksRaycasts && _blocksRaycasts;
    return s;
}

CanvasGroup::State CanvasGroup::Effective(const GameObject* object) {
    // Gather upwards, then apply top-down, so that a group ignoring its parents cuts off what is above it.
    State s;
    // Holds the 64 nearest groups; those further up are left out.
    const CanvasGroup* chain[64];
    int count = 0;
    for (const Transform* t = object->GetTransform(); t && count < 64; t = t->Parent()) {
        for (auto& c : t->GetGameObject()->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group && group->IsActiveAndEnabled() && count < 64) chain[count++] = group;
        }
    }
    // The highest index is the group nearest the root, so counting down applies the groups from
    // the top.
    for (int i = count - 1; i >= 0; --i) s = chain[i]->Apply(s);
    return s;
}

}  // namespace nimbrel
