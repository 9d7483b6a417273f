#pragma once
// The renderer: each frame it draws every enabled camera in depth order into its target (screen cameras into
// the screen buffer, scaled and multisampled by the quality settings), runs each camera's image effects,
// scales the screen buffer up to the window's size, lets the overlays draw over that at full resolution, and
// copies the result to the window. Without a GL context it does nothing, so headless runs may create it
// freely.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"

namespace nimbrel {

class ImageEffect;
class Light;

struct RenderStats {
    int Cameras = 0;
    int DrawCalls = 0;  // GL draw commands (instanced batches count once)
    int Instances = 0;  // objects drawn
    int Triangles = 0;
    int ShadowCasters = 0;
};

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    int Order() const override { return 1000; }
    void Render() override;
    void EndFrame() override;

    // The renderer of the current engine, or none.
    static RenderSystem* Instance();

    // Raised each frame after every camera has drawn and the picture has been scaled to the window's size,
    // before it goes to the window: overlays (the UI canvases) draw into the window-sized buffer here, so
    // they stay sharp at any render scale and show in captures too.
    static inline Event<RenderTexture*> OnBeforePresent;

    // Draws one camera now (Camera::Render).
    void RenderCamera(Camera& camera);

    // Window size in pixels; the host sets it from the window, tests may set it directly.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    // Size of the screen buffer: the window size times the render scale.
    int BufferWidth() const;
    int BufferHeight() const;
    // The offscreen buffer screen cameras draw into, at the render scale.
    RenderTexture* ScreenBuffer();
    // The window-sized picture the overlays draw on and the window shows: the screen buffer itself at full
    // scale, else a buffer of its own that the screen buffer is scaled into.
    RenderTexture* PresentBuffer();
    // The framebuffer of what the window shows, for reads of the screen.
    uint32_t ScreenReadFramebuffer();
    // Copies the window framebuffer at the end of Render (off for tests that only read the buffer).
    void SetPresentToWindow(bool present) { _present = present; }

    // Reads a target (or, when null, the picture the window shows) back into a new texture.
    std::shared_ptr<Texture2D> Capture(RenderTexture* target = nullptr);

    const RenderStats& LastFrameStats() const { return _lastStats; }
    const RenderStats& CurrentStats() const { return _stats; }

    // Culls, collects and orders the draws of one camera (the frame does this per camera); returns how many
    // draws are visible. Works without a context, so the traversal cost can be measured on its own.
    int CollectDraws(Camera& camera);

    // Internal: full-screen pass used by Graphics::Blit.
    void DrawFullScreen(Texture* source, RenderTexture* destination, Material* material);

private:
    struct CameraPass;
    void RenderCameraInto(Camera& camera, RenderTexture* target, bool runEffects);
    void DrawScene(Camera& camera, RenderTexture* target, int viewportX, int viewportY, int width,
                   int height);
    // Draws the casters of the camera's view into the shadow map.
    void RenderShadowMap(Camera& camera, const Light& light);
    // Draws the items in batches of the same mesh and material, instanced.
    void DrawItems(std::vector<DrawItem>& items, const Matrix4x4& viewProj, Vector3 cameraPosition,
                   bool shadowPass);
    // The uniforms of the view, the light, the fog and the shadows, set once per bound shader.
    void SetViewUniforms(Shader& shader, const Matrix4x4& viewProj, Vector3 cameraPosition, bool shadowPass);
    void DrawBatch(const std::vector<DrawItem>& items, size_t first, size_t count, bool shadowPass);
    void SetRenderState(const RenderState& state, bool mirrored, bool shadowPass);
    void BindFramebuffer(RenderTexture* target);
    void CopyRegion(RenderTexture* source, Vector4 sourceRect, RenderTexture* target, RectInt viewport);
    void EnsureDefaults();
    void ScaleToWindow();
    void Present();

    int _screenWidth = 640;
    int _screenHeight = 480;
    bool _present = true;
    std::unique_ptr<RenderTexture> _screenBuffer;
    std::unique_ptr<RenderTexture> _presentBuffer;
    DrawList _draws;
    std::vector<DrawItem> _opaque;
    std::vector<DrawItem> _transparent;
    std::vector<DrawItem> _casters;
    std::vector<Camera*> _cameraOrder;
    std::vector<ImageEffect*> _effects;
    std::vector<float> _instanceData;
    uint32_t _instanceBuffer = 0;
    uint32_t _fullScreenVao = 0;
    uint32_t _generation = 0;
    ShadowMap _shadowMap;
    // The drawing camera's forward; w is 1 for an orthographic camera.
    Vector4 _viewForward;
    std::shared_ptr<Texture2D> _white;
    std::shared_ptr<Shader> _shadowShader;
    std::shared_ptr<Material> _copyMaterial;
    std::shared_ptr<Material> _regionCopy;
    RenderStats _stats;
    RenderStats _lastStats;
    int _renderDepth = 0;
};

}  // namespace nimbrel
