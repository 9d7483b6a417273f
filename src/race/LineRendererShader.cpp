/*
 * Writes the drone's position into a vector property of the renderer's shared material in each
 * late update, and skips the frame when there is no drone or no material.
 */
#include "race/LineRendererShader.h"

#include "drone/SpawnDroneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

void LineRendererShader::SetShaderKeyWordVector(std::string name) {
    _shaderKeyWordVector = std::move(name);
    // A negative id means not looked up yet, so a new name takes effect at the next LateUpdate
    // that has both a drone and a material.
    _propertyId = -1;
}

void LineRendererShader::LateUpdate() {
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    GameObject* drone = spawner ? spawner->DroneInstance() : nullptr;
    Renderer* renderer = _renderer.Get();
    Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    if (!drone || !material) return;
    // Looked up once, so a frame only sets the value.
    if (_propertyId < 0) _propertyId = Shader::PropertyToId(_shaderKeyWordVector);
    const Vector3 p = drone->GetTransform()->Position();
    material->SetVector(_propertyId, Vector4{p.x, p.y, p.z, 0});
}

}  // namespace nimbrel
