#pragma once
// Mirrors a camera's image left to right: its projection is flipped along x before it draws, and the
// triangle winding used for culling is inverted while it draws so the mirrored faces still face it.
#include "engine/scene/Component.h"

namespace nimbrel {

class Camera;

class CameraFlip : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    void BeforeRender(Camera* camera);
    void AfterRender(Camera* camera);

    Camera* _camera = nullptr;
    bool _inverted = false;
};

}  // namespace nimbrel
