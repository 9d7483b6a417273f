/*
 * Measures UI objects and arranges them, one axis at a time. A rebuild collects the active objects
 * under a root, asks their elements for sizes from the leaves up, then lets controllers set
 * rectangles from the root down, all for the width before the height. LayoutGroup takes both
 * parts: its calculate calls fill per-axis child sizes and totals, which its set calls turn into
 * child positions. ContentSizeFitter resizes its own rectangle from the sizes reported on the same
 * object. Both read sizes through LayoutUtility, which settles what several elements on one object
 * say.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>

#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

// A negative value means the element has no opinion. The highest priority wins even with a smaller
// value, and a tie takes the larger: 100 at priority 0 loses to 60 at priority 1, while 60 and 80
// at the same priority give 80.
template <class Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
    int bestPriority = INT_MIN;
    float value = fallback;
    for (const auto& e : rect.Parts().elements) {
        if (!e.component->IsActiveAndEnabled()) continue;
        float v = get(*e.role);
        if (v < 0) continue;
        int priority = e.role->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            value = v;
        } else if (priority == bestPriority && v > value) {
            value = v;
        }
    }
    return value;
}

// One active ignorer that says so is enough to take the object out of its parent's group.
bool IgnoresLayout(const RectTransform& rect) {
    for (const auto& i : rect.Parts().ignorers)
        if (i.component->IsActiveAndEnabled() && i.role->IgnoreLayout()) return true;
    return false;
}

// The objects of a subtree in pre-order, with whether any of them controls layout.
void Collect(GameObject* go, std::vector<RectTransform*>& out, bool& anyController) {
    // Stops the whole branch here, so nothing below an inactive or dying object is measured.
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    if (auto* rect = dynamic_cast<RectTransform*>(go->GetTransform())) {
        const UIParts& parts = rect->Parts();
        // Objects without layout parts are left out, but their children are still visited.
        if (!parts.elements.empty() || !parts.controllers.empty() || !parts.selfControllers.empty()) {
            out.push_back(rect);
            anyController = anyController || !parts.controllers.empty() || !parts.selfControllers.empty();
        }
    }
    for (Transform* child : go->GetTransform()->Children())
        Collect(child->GetGameObject(), out, anyController);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = axis == 0 ? LayoutProperty(
                                      rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                                : LayoutProperty(
                                      rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // A preferred size never falls below the minimum: minimum 50 with preferred 30 gives 50.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : LayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    // Keeps its capacity between calls; not being an automatic variable, it is used by the lambdas
    // below without capture.
    thread_local std::vector<RectTransform*> objects;
    objects.clear();
    bool anyController = false;
    Collect(root->GetGameObject(), objects, anyController);
    // With no controller nothing would move, so measuring is skipped as well.
    if (!anyController) return;

    // Sizes bottom-up (children before their parents), rectangles top-down; index loops and fresh part
    // lookups because controllers may change what they lay out.
    auto calculate = [](int axis) {
        // The list is in pre-order, so walking it backwards reaches children before the parents
        // that sum them up.
        for (size_t i = objects.size(); i-- > 0;) {
            const auto& elements = objects[i]->Parts().elements;
            for (size_t k = 0; k < elements.size(); ++k)
                if (elements[k].component->IsActiveAndEnabled())
                    axis == 0 ? elements[k].role->CalculateLayoutInputHorizontal()
                              : elements[k].role->CalculateLayoutInputVertical();
        }
    };
    auto run = [](const std::vector<UIParts::Part<ILayoutController>>& list, int axis) {
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].component->IsActiveAndEnabled())
                axis == 0 ? list[k].role->SetLayoutHorizontal() : list[k].role->SetLayoutVertical();
    };
    auto control = [&run](int axis) {
        for (size_t i = 0; i < objects.size(); ++i) {
            // A rectangle sizes itself before it arranges its children.
            run(objects[i]->Parts().selfControllers, axis);
            run(objects[i]->Parts().controllers, axis);
        }
    };
    // Widths must be final before heights are measured, since a height can depend on the width, as
    // with wrapped text.
    calculate(0);
    control(0);
    calculate(1);
    control(1);
}

// ---- LayoutGroup ----

RectTransform* LayoutGroup::Rect() const {
    return dynamic_cast<RectTransform*>(GetTransform());
}

void LayoutGroup::CollectChildren() {
    _children.clear();
    for (Transform* child : GetTransform()->Children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        GameObject* go = child->GetGameObject();
        if (!rect || !go->ActiveInHierarchy() || go->IsDestroying() || IgnoresLayout(*rect)) continue;
        _children.push_back(rect);
    }
    // Only the order of arrangement is reversed; the hierarchy stays as it is.
    if (_reverse) std::reverse(_children.begin(), _children.end());
}

// A child whose size is not controlled reports its own size delta as both minimum and preferred,
// so it cannot be squeezed. Forced expansion gives every child at least one share of the spare
// space, though an uncontrolled one gets a larger cell, not a larger size.
void LayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool control, bool expand, float& min,
                                float& preferred, float& flexible) const {
    if (!control) {
        min = AxisOf(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void LayoutGroup::CalcAlongAxis(int axis) {
    float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    bool control = axis == 0 ? _childControlWidth : _childControlHeight;
    bool expand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    // True when the axis runs across the stacking direction: width in a vertical group, height in
    // a horizontal one. The largest child then sets the total, instead of the sum.
    bool alongOtherAxis = _vertical != (axis == 1);
    std::vector<ChildSizes>& sizes = _sizes[axis];
    sizes.resize(_children.size());
    for (size_t i = 0; i < _children.size(); ++i) {
        float min, preferred, flexible;
        GetChildSizes(*_children[i], axis, control, expand, min, preferred, flexible);
        sizes[i] = {min, preferred, flexible};
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a spacing, one more than there are gaps. With padding 10, spacing 5 and
    // minimums 30 and 50, 10 + 35 + 55 = 100 becomes 95.
    if (!alongOtherAxis && !_children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = std::max(totalMin, totalPreferred);
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(_childAlignment) : VerticalFractionFromTop(_childAlignment);
}

// Gives the distance from the left or top edge to the content, with the space left over split by
// the alignment. A width of 200 with padding 10 on both sides and content of 100 leaves 80; a
// fraction of 0.5 starts at 10 + 40 = 50. The group must have a RectTransform, as this reads it
// unchecked.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    float available = AxisOf(Rect()->GetRect().Size(), axis);
    float surplus = available - required;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

// Without setSize the size argument is ignored and the child's current size delta is passed back.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    bool setSize) const {
    RectEdge edge = axis == 0 ? RectEdge::LEFT : RectEdge::TOP;
    child.SetInsetAndSizeFromParentEdge(edge, pos, setSize ? size : AxisOf(child.SizeDelta(), axis));
}

void LayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* rect = Rect();
    if (!rect) return;
    float size = AxisOf(rect->GetRect().Size(), axis);
    float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    bool control = axis == 0 ? _childControlWidth : _childControlHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = _vertical != (axis == 1);

    const std::vector<ChildSizes>& sizes = _sizes[axis];
    if (sizes.size() != _children.size()) return;  // arranged before it was measured
    if (alongOtherAxis) {
        float inner = size - padding;
        for (size_t i = 0; i < _children.size(); ++i) {
            RectTransform* child = _children[i];
            auto [min, preferred, flexible] = sizes[i];
            // Across the stack each child is fitted on its own. With size 200 and padding 20, a
            // child of minimum 50 and preferred 100 gets 100, or 180 if flexible. When the inner
            // space is only 30 it keeps its minimum of 50 and overflows. The inner max keeps the
            // upper bound from dropping below the lower one, which std::clamp requires.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required, true);
            } else {
                // The child keeps its size and is aligned within its cell: 60 in a cell of 100 at
                // a fraction of 0.5 moves in by 20.
                float offsetInCell = (required - AxisOf(child->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, 0, false);
            }
        }
        return;
    }

    float pos = axis == 0 ? _padding.left : _padding.top;
    float flexibleMultiplier = 0;
    float surplus = size - _totalPreferred[axis];
    // Spare space either shifts the whole row by the alignment, when no child is flexible, or is
    // shared out: a surplus of 60 over a total of 3 gives 20 a share, so a child with flexible 2
    // grows by 40. The padding is subtracted because StartOffset adds it again.
    if (surplus > 0) {
        if (_totalFlexible[axis] == 0)
            pos = StartOffset(axis, _totalPreferred[axis] - padding);
        else if (_totalFlexible[axis] > 0)
            flexibleMultiplier = surplus / _totalFlexible[axis];
    }
    float minMaxLerp = 0;
    // Between the minimum and preferred totals all children grow by the same fraction. Totals of
    // 100 and 200 in a size of 150 give 0.5, so a child of minimum 20 and preferred 60 gets 40.
    // Below the minimum total the fraction stays 0 and the children run past the edge. The test
    // avoids dividing by zero when both totals are equal.
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp = Mathf::Clamp01((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]));
    for (size_t i = 0; i < _children.size(); ++i) {
        RectTransform* child = _children[i];
        auto [min, preferred, flexible] = sizes[i];
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize, true);
        } else {
            float offsetInCell = (childSize - AxisOf(child->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, 0, false);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // shift the ones after it.
        pos += childSize + _spacing;
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The children are gathered only here, and the other three passes reuse the list, so this pass
    // has to come first.
    CollectChildren();
    CalcAlongAxis(0);
}
void LayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1);
}
void LayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0);
}
void LayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1);
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = _fit[axis];
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    if (mode == FitMode::UNCONSTRAINED || !rect) return;
    // Reads what the elements on this same object report, so their sizes must have been calculated
    // for this axis beforehand.
    float size = mode == FitMode::MIN_SIZE ? LayoutUtility::GetMinSize(*rect, axis)
                                           : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::HORIZONTAL : RectAxis::VERTICAL, size);
}

}  // namespace nimbrel
