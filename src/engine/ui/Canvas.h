#pragma once
// A screen-space overlay canvas: the root of a UI hierarchy drawn over the 3D view. Canvases draw in
// ascending sort order (ties: the one enabled first draws first) and receive pointer rays in the opposite
// order. A Canvas below another one draws with its parent unless it overrides the sorting; disabling it hides
// its subtree. The canvas object needs a RectTransform (GameObject::CreateWith<RectTransform>).
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

class Canvas : public Component {
public:
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    // Screen pixels per canvas unit (set by a CanvasScaler on the same object, else by SetScaleFactor).
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    // True for a canvas that draws on its own: top-level, or nested with its own sorting.
    bool IsRootCanvas() const;
    // True for a canvas with no canvas above it; only these are fitted to the screen.
    bool IsTopLevel() const;
    Canvas* RootCanvas();
    RectTransform* GetRectTransform() const;
    uint64_t EnableSequence() const { return _enableSequence; }

    // Runs the placement and layout of every canvas now, instead of before the next draw.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    int _sortOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    uint64_t _enableSequence = 0;
};

// Scales a canvas with the screen. Our menus use SCALE_WITH_SCREEN_SIZE with the reference 2400 x 1080
// matching the width, so one canvas unit is screenWidth / 2400 pixels.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };
    static constexpr Vector2 DEFAULT_REFERENCE_RESOLUTION{2400.0f, 1080.0f};

    ScaleMode Mode() const { return _mode; }
    void SetMode(ScaleMode mode);
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    // 0 matches the width, 1 the height, values between blend them logarithmically.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    // Used in CONSTANT_PIXEL_SIZE mode.
    float ConstantScaleFactor() const { return _constantScale; }
    void SetConstantScaleFactor(float factor);

    float ComputeScaleFactor(Vector2 screenSize) const;

    void OnEnable() override;

private:
    void Reapply();
    ScaleMode _mode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
    Vector2 _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    float _match = 0.0f;
    float _constantScale = 1.0f;
};

// Fades and gates a whole subtree. Nested groups multiply their alpha and combine their flags, unless a group
// ignores its parents.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // False lets pointer rays pass through every graphic below.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined state of every group at or above the object.
    static State Effective(const GameObject* object);
    // Combines this group into the state inherited from above.
    State Apply(State inherited) const;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace nimbrel
