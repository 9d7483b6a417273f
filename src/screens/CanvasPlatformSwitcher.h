#pragma once
// Keeps the phone layout of the screens and switches the desktop layout off, once, when created.
#include "engine/scene/GameObject.h"

namespace nimbrel {

class CanvasPlatformSwitcher : public Component {
public:
    void SetLayouts(GameObject* canvasPC, GameObject* canvasMobile) {
        _canvasPC = canvasPC;
        _canvasMobile = canvasMobile;
    }

    void Awake() override;

private:
    Ref<GameObject> _canvasPC;
    Ref<GameObject> _canvasMobile;
};

}  // namespace nimbrel
