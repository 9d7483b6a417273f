/*
 * Keeps the list of enabled cameras and computes the matrices and pixel sizes that drawing and
 * coordinate conversion share. Projection depends on the aspect ratio, which comes from the
 * viewport's size on the target texture, the render system's buffer or a fixed headless size.
 * World points pass through view, projection and viewport space to reach the screen, and
 * ViewportToWorldPoint runs that path backwards.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {
// Holds plain pointers in the order the cameras were enabled; OnDisable must remove each one
// before its camera goes away.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
constexpr int HEADLESS_WIDTH = 640;
constexpr int HEADLESS_HEIGHT = 480;

// The viewport's share, at least one pixel, of one side of the target texture or else of the window.
int ViewportPixels(const RenderTexture* target, bool horizontal, float fraction) {
    int full = horizontal ? HEADLESS_WIDTH : HEADLESS_HEIGHT;
    if (target)
        full = horizontal ? target->Width() : target->Height();
    else if (RenderSystem* system = RenderSystem::Instance())
        full = horizontal ? system->BufferWidth() : system->BufferHeight();
    // A share of 0.3 of 640 pixels gives 192. The minimum of one pixel also keeps Aspect from
    // dividing by zero.
    return std::max(1, static_cast<int>(std::lround(full * Mathf::Clamp01(fraction))));
}
}  // namespace

void Camera::OnEnable() {
    Registry().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Registry(), this);
}
const std::vector<Camera*>& Camera::AllCameras() {
    return Registry();
}

Camera* Camera::Main() {
    // With several tagged cameras, the one enabled earliest wins, whatever its depth.
    for (Camera* c : Registry())
        if (c->GetGameObject()->CompareTag(MAIN_CAMERA_TAG)) return c;
    return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    // NaN and infinity leave the old angle in place, while finite values are clamped.
    if (!std::isfinite(degrees)) return;
    _fieldOfView = Mathf::Clamp(degrees, 1e-5f, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
    if (std::isfinite(distance) && distance > 0) _near = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (std::isfinite(distance) && distance > 0) _far = distance;
}

void Camera::Render() {
    if (RenderSystem* system = RenderSystem::Instance()) system->RenderCamera(*this);
}

int Camera::PixelWidth() const {
    return ViewportPixels(_target.get(), true, _viewport.width);
}

int Camera::PixelHeight() const {
    return ViewportPixels(_target.get(), false, _viewport.height);
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (_customProjection) return _projection;
    if (_orthographic) {
        // The default size 5 on a 640 x 480 view gives h = 5 and w = 6.67, so height stays fixed
        // and width follows the aspect.
        float h = _orthographicSize, w = h * Aspect();
        return Matrix4x4::Orthographic(-w, w, -h, h, _near, _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _near, _far);
}

void Camera::SetProjectionMatrix(const Matrix4x4& projection) {
    _projection = projection;
    _customProjection = true;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    if (_customView) return _view;
    const Transform* t = GetTransform();
    // Scale of the camera object never distorts the view.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& view) {
    _view = view;
    _customView = true;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = ProjectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // A clip w near zero would make the division blow up, so such a point is reported at the
    // viewport's centre with its view depth.
    if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    int fullW = PixelWidth(), fullH = PixelHeight();
    float originX = 0, originY = 0;
    // Dividing by the clamped share recovers the full target width: 640 pixels at width 0.5 mean
    // 1280, so x = 0.5 starts the viewport at pixel 640. A zero width keeps origin 0 and avoids
    // the division.
    if (_viewport.width > 0) originX = _viewport.x * (fullW / Mathf::Clamp01(_viewport.width));
    if (_viewport.height > 0) originY = _viewport.y * (fullH / Mathf::Clamp01(_viewport.height));
    return {originX + v.x * fullW, originY + v.y * fullH, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Un-project a point at view distance z through the inverse projection.
    Matrix4x4 inverseProjection = ProjectionMatrix().Inverse();
    float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
    Vector3 nearPoint = inverseProjection.MultiplyPoint({ndcX, ndcY, -1});
    Vector3 farPoint = inverseProjection.MultiplyPoint({ndcX, ndcY, 1});
    // Finds where the ray through this viewport point reaches the wanted depth. With near 0.1, far
    // 1000 and z = 10, t is 9.9 / 999.9, about 0.0099. Depths outside the clip planes give t below
    // 0 or above 1, hence the unclamped interpolation.
    float t = (viewport.z - nearPoint.z) / (farPoint.z - nearPoint.z);
    Vector3 view = Vector3::LerpUnclamped(nearPoint, farPoint, t);
    return WorldToCameraMatrix().Inverse().MultiplyPoint3x4(view);
}

}  // namespace nimbrel
