/*
 * Fits a rate curve into the graph's fixed height and passes the points to the line, creating the
 * render target on the first call.
 */
#include "drone/RateLineRendererGraph.h"

#include <cmath>

namespace nimbrel {

void RateLineRendererGraph::UpdateGraph(const AnimationCurve& curve) {
    if (!RenderTextureGraph) {
        RenderTextureGraph = std::make_shared<RenderTexture>(RENDER_TEXTURE_SIZE, RENDER_TEXTURE_SIZE, 0);
        if (Camera) Camera->SetTargetTexture(RenderTextureGraph);
    }
    const float peak = curve.Evaluate(500);
    // A peak of 500 gives a scale of 10, so a value of 250 is drawn at 25.
    const float scale = peak / GRAPH_HEIGHT;
    const bool flat = scale == 0 || !std::isfinite(scale);
    _points.resize(static_cast<size_t>(curve.Length()));
    for (int i = 0; i < curve.Length(); ++i) {
        const float x = static_cast<float>(i - 50);
        _points[static_cast<size_t>(i)] = {x, flat ? 0.0f : curve.Evaluate(10 * x) / scale, 0};
    }
    if (LineRenderer) LineRenderer->SetPositions(_points);
}

}  // namespace nimbrel
