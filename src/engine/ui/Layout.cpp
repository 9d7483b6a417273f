#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>

#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

template <class Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float fallback) {
    int bestPriority = INT_MIN;
    float value = fallback;
    for (auto& c : rect.GetGameObject()->Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* element = dynamic_cast<const ILayoutElement*>(c.get());
        if (!element) continue;
        float v = get(*element);
        if (v < 0) continue;
        int priority = element->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            value = v;
        } else if (priority == bestPriority && v > value) {
            value = v;
        }
    }
    return value;
}

bool IgnoresLayout(const GameObject& go) {
    for (auto& c : go.Components())
        if (auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(c.get()); ignorer && c->IsActiveAndEnabled())
            if (ignorer->IgnoreLayout()) return true;
    return false;
}

bool HasLayoutController(const GameObject& go) {
    for (auto& c : go.Components())
        if (dynamic_cast<const ILayoutController*>(c.get())) return true;
    return false;
}

void Collect(GameObject* go, std::vector<GameObject*>& out, bool& anyController) {
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    out.push_back(go);
    anyController = anyController || HasLayoutController(*go);
    for (Transform* child : go->GetTransform()->Children())
        Collect(child->GetGameObject(), out, anyController);
}

template <class Fn>
void ForEachEnabled(GameObject* go, Fn fn) {
    auto& components = go->Components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->IsActiveAndEnabled()) fn(components[i].get());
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
    thread_local std::vector<GameObject*> objects;
    objects.clear();
    bool anyController = false;
    Collect(root->GetGameObject(), objects, anyController);
    if (!anyController) return;

    auto calculate = [](int axis) {
        for (size_t i = objects.size(); i-- > 0;)
            ForEachEnabled(objects[i], [axis](Component* c) {
                if (auto* e = dynamic_cast<ILayoutElement*>(c))
                    axis == 0 ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
            });
    };
    auto control = [](int axis) {
        for (size_t i = 0; i < objects.size(); ++i) {
            // A rectangle sizes itself before it arranges its children.
            ForEachEnabled(objects[i], [axis](Component* c) {
                if (auto* s = dynamic_cast<ILayoutSelfController*>(c))
                    axis == 0 ? s->SetLayoutHorizontal() : s->SetLayoutVertical();
            });
            ForEachEnabled(objects[i], [axis](Component* c) {
                auto* lc = dynamic_cast<ILayoutController*>(c);
                if (lc && !dynamic_cast<ILayoutSelfController*>(c))
                    axis == 0 ? lc->SetLayoutHorizontal() : lc->SetLayoutVertical();
            });
        }
    };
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
        if (!rect || !go->ActiveInHierarchy() || go->IsDestroying() || IgnoresLayout(*go)) continue;
        _children.push_back(rect);
    }
    if (_reverse) std::reverse(_children.begin(), _children.end());
}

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
    bool alongOtherAxis = _vertical != (axis == 1);
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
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

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    float available = AxisOf(Rect()->GetRect().Size(), axis);
    float surplus = available - required;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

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
    bool expand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = _vertical != (axis == 1);

    if (alongOtherAxis) {
        float inner = size - padding;
        for (RectTransform* child : _children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required, true);
            } else {
                float offsetInCell = (required - AxisOf(child->SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, 0, false);
            }
        }
        return;
    }

    float pos = axis == 0 ? _padding.left : _padding.top;
    float flexibleMultiplier = 0;
    float surplus = size - _totalPreferred[axis];
    if (surplus > 0) {
        if (_totalFlexible[axis] == 0)
            pos = StartOffset(axis, _totalPreferred[axis] - padding);
        else if (_totalFlexible[axis] > 0)
            flexibleMultiplier = surplus / _totalFlexible[axis];
    }
    float minMaxLerp = 0;
    if (_totalMin[axis] != _totalPreferred[axis])
        minMaxLerp = Mathf::Clamp01((size - _totalMin[axis]) / (_totalPreferred[axis] - _totalMin[axis]));
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize, true);
        } else {
            float offsetInCell = (childSize - AxisOf(child->SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, 0, false);
        }
        pos += childSize + _spacing;
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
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
    float size = mode == FitMode::MIN_SIZE ? LayoutUtility::GetMinSize(*rect, axis)
                                           : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::HORIZONTAL : RectAxis::VERTICAL, size);
}

}  // namespace nimbrel
