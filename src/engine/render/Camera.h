#pragma once
// A view into the world: vertical field of view, left-handed view and projection, a viewport, a clear mode, a
// culling mask by layer, and a target (the screen buffer or a render texture). Every enabled camera draws
// once per frame in depth order; Render() draws one on demand. Image effects on the same object post-process
// its image.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace nimbrel {

enum class CameraClearFlags { SOLID_COLOR, DEPTH, NOTHING };


class Camera : public Component {
public:
    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance);
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    // Half the view height in world units for an orthographic camera.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }

    // Lower depth draws first; a later camera draws over it.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }
    // Normalised viewport on the target (0..1, origin bottom-left).
    Rect ViewportRect() const { return _viewport; }
    void SetViewportRect(Rect rect) { _viewport = rect; }
    // Layers this camera draws (bit per layer).
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }

    // Null draws to the screen buffer.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

    // Draws this camera now, whether enabled or not (no-op without a GL context).
    void Render();

    // Size in pixels of the viewport on the target.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 ProjectionMatrix() const;
    // Replaces the computed projection until ResetProjectionMatrix.
    void SetProjectionMatrix(const Matrix4x4& projection);
    void ResetProjectionMatrix() { _customProjection = false; }
    Matrix4x4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& view);
    void ResetWorldToCameraMatrix() { _customView = false; }
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // Viewport coordinates: x, y in 0..1 from the bottom-left, z the distance along the view.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // Pixel coordinates on the target from the bottom-left, z the distance along the view.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The first enabled camera tagged "MainCamera".
    static Camera* Main();
    // Enabled cameras of active objects.
    static const std::vector<Camera*>& AllCameras();

    // Raised around every camera's drawing.
    static inline Event<Camera*> OnPreRender;
    static inline Event<Camera*> OnPostRender;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = DEFAULT_FIELD_OF_VIEW;
    float _near = 0.1f;
    float _far = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _depth = 0;
    CameraClearFlags _clearFlags = CameraClearFlags::SOLID_COLOR;
    Color _background{0.19f, 0.30f, 0.47f, 1.0f};
    Rect _viewport{0, 0, 1, 1};
    int _cullingMask = -1;
    std::shared_ptr<RenderTexture> _target;
    bool _customProjection = false;
    bool _customView = false;
    Matrix4x4 _projection;
    Matrix4x4 _view;
};

}  // namespace nimbrel
