#pragma once
// One of the settings screen's small rate graphs: a line strip of the curve, looked at by its own camera that
// draws into a 530 x 530 target. The line and camera come with the scene; the target is made on first use.
#include <memory>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class RateLineRendererGraph {
public:
    static constexpr int RENDER_TEXTURE_SIZE = 530;
    // Full stick is drawn at this height whatever the rates.
    static constexpr float GRAPH_HEIGHT = 50.0f;

    Ref<::nimbrel::LineRenderer> LineRenderer;
    Ref<::nimbrel::Camera> Camera;
    std::shared_ptr<RenderTexture> RenderTextureGraph;

    // One point per key: x from -50 to 50, y the curve at ten times x, scaled so the value at full stick
    // is 50. A curve that is 0 (or not a number) at full stick draws flat.
    void UpdateGraph(const AnimationCurve& curve);
    // The points last handed to the line.
    const std::vector<Vector3>& Points() const { return _points; }

private:
    std::vector<Vector3> _points;
};

}  // namespace nimbrel
