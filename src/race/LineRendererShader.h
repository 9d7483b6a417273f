#pragma once
// Hands the drone's world position to the racing line's material once per frame, for a line shader that
// draws around the drone.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class Renderer;

class LineRendererShader : public Component {
public:
    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    const std::string& ShaderKeyWordVector() const { return _shaderKeyWordVector; }
    void SetShaderKeyWordVector(std::string name);

    void LateUpdate() override;

private:
    Ref<Renderer> _renderer;
    std::string _shaderKeyWordVector = "_PlayerPosition";
    int _propertyId = -1;
};

}  // namespace nimbrel
