/*
 * Lists lights between OnEnable and OnDisable so that the sun can be picked from them, and resets
 * the scene-wide ambient light and fog.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

void Light::OnEnable() {
    Registry().push_back(this);
}
void Light::OnDisable() {
    std::erase(Registry(), this);
}

Vector3 Light::Direction() const {
    return GetTransform()->Forward();
}

// On equal intensity the light enabled first wins; with no light enabled the result is null.
Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* light : Registry())
        if (!best || light->_intensity > best->_intensity) best = light;
    return best;
}

void RenderSettings::Reset() {
    _ambient = Color{0.35f, 0.37f, 0.42f, 1};
    _fog = false;
    _fogColor = Color{0.6f, 0.65f, 0.7f, 1};
    _fogStart = 50.0f;
    _fogEnd = 300.0f;
}

}  // namespace nimbrel
