/*
 * Every camera's render events arrive here, and the hooks act only on the camera of this object.
 * The pre-render hook mirrors the projection and inverts the culling, and the post-render hook
 * restores the culling; _inverted ties the pair together.
 */
#include "drone/authoring/CameraFlip.h"

#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void CameraFlip::Awake() {
    _camera = GetComponent<Camera>();
}

void CameraFlip::OnEnable() {
    Subscribe(true);
}

void CameraFlip::OnDisable() {
    Subscribe(false);
    // Once unhooked, no post-render call can restore the inverted culling, which is shared by all
    // drawing.
    if (_inverted) AfterRender(_camera);
}

void CameraFlip::Subscribe(bool subscribe) {
    Camera::OnPreRender.Hook(this, &CameraFlip::BeforeRender, subscribe);
    Camera::OnPostRender.Hook(this, &CameraFlip::AfterRender, subscribe);
}

// Culling runs after this hook, so the mirrored projection is the one it culls with.
void CameraFlip::BeforeRender(Camera* camera) {
    if (!camera || camera != _camera) return;
    camera->ResetWorldToCameraMatrix();
    camera->ResetProjectionMatrix();
    // The reset above matters: flipping an already flipped projection gives -1 * -1 = 1, an
    // unmirrored image on every second frame.
    camera->SetProjectionMatrix(camera->ProjectionMatrix() * Matrix4x4::Scale({-1.0f, 1.0f, 1.0f}));
    Graphics::SetInvertCulling(true);
    _inverted = true;
}

void CameraFlip::AfterRender(Camera* camera) {
    if (!_inverted || camera != _camera) return;
    Graphics::SetInvertCulling(false);
    _inverted = false;
}

}  // namespace nimbrel
