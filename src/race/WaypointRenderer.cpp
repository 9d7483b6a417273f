/*
 * Gathers three parallel lists of anchors at the start, then turns them into one list of curve
 * points per frame. The k-th start, middle and end found make up curve k. Start sizes the point
 * buffer and Update reads the number of curves back from that size, so Start must run first and
 * pointsInAPath must keep its value afterwards.
 */
#include "race/WaypointRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

// The three weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so the curve leans
// towards pm0 without having to pass through it.
Vector3 WaypointRenderer::QuadraticBezier(Vector3 p0, Vector3 pm0, Vector3 p1, float t) {
    const float u = 1 - t;
    return p0 * (u * u) + pm0 * (2 * u * t) + p1 * (t * t);
}

void WaypointRenderer::Start() {
    _lineRenderer = GetComponent<LineRenderer>();
    if (!_lineRenderer) _lineRenderer = GetGameObject()->AddComponent<LineRenderer>();
    for (Transform* child : GetTransform()->Children()) {
        for (Transform* anchor : child->Children()) {
            const std::string& name = anchor->GetGameObject()->Name();
            if (name == START_ANCHOR) _startAnchors.emplace_back(anchor);
            if (name == MIDDLE_ANCHOR) _middleAnchors.emplace_back(anchor);
            if (name == END_ANCHOR) _endAnchors.emplace_back(anchor);
        }
    }
    amountOfFullPaths = static_cast<int>(_startAnchors.size());
    // A curve lacking its middle or its end cannot be drawn; the complete ones still are.
    const size_t complete = std::min({_startAnchors.size(), _middleAnchors.size(), _endAnchors.size()});
    if (complete < _startAnchors.size()) {
        Log::Warning(Str("WaypointRenderer :: '", GetGameObject()->Name(), "' has ", _startAnchors.size(),
                         " curve starts but only ", _middleAnchors.size(), " middles and ",
                         _endAnchors.size(), " ends; drawing ", complete));
    }
    // A negative point count gives an empty buffer instead of a huge unsigned size.
    _points.resize(complete * static_cast<size_t>(std::max(pointsInAPath, 0)));
}

void WaypointRenderer::Update() {
    LineRenderer* line = _lineRenderer.Get();
    if (!line || pointsInAPath <= 0) return;
    const size_t perPath = static_cast<size_t>(pointsInAPath);
    const size_t curves = _points.size() / perPath;
    size_t drawn = 0;
    for (size_t k = 0; k < curves; ++k) {
        Transform* p0 = _startAnchors[k].Get();
        Transform* pm0 = _middleAnchors[k].Get();
        Transform* p1 = _endAnchors[k].Get();
        // An anchor destroyed meanwhile takes its curve away.
        if (!p0 || !pm0 || !p1) continue;
        for (size_t j = 0; j < perPath; ++j) {
            // With 5 points t takes 0.1, 0.3, 0.5, 0.7 and 0.9, so no sample falls on t = 0 or t =
            // 1.
            const float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(perPath);
            _points[drawn++] = QuadraticBezier(p0->Position(), pm0->Position(), p1->Position(), t);
        }
    }
    // Skipped curves leave no gap: only the first `drawn` points were written this frame, and only
    // those are handed over.
    line->SetPositions(_points.data(), static_cast<int>(drawn));
}

}  // namespace nimbrel
