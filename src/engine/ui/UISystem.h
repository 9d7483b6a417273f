#pragma once
// The UI's frame hook. Each frame it fits top-level canvases to the screen, runs every canvas's layout,
// builds one vertex array for all canvases in sort order and draws it: into the renderer's window-sized
// picture after the cameras (so the UI is in captures and goes to the window with the picture), or, with a GL
// context but no renderer, straight onto the window. Layout and the vertex array are built headless; only the
// draw needs a GL context, and without one it is skipped.
#include <memory>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIMesh.h"

namespace nimbrel {

class Canvas;
class RenderTexture;
class UIRendererGL;

class UISystem : public EngineSystem {
public:
    // After the renderer (1000), whose hook normally does the work first.
    static constexpr int ORDER = 1100;
    static constexpr Vector2 DEFAULT_SCREEN_SIZE{1920.0f, 1080.0f};

    UISystem();
    ~UISystem() override;
    static UISystem& Get() { return Engine::Current().GetSystem<UISystem>(); }

    int Order() const override { return ORDER; }
    void BeginFrame() override;
    void Render() override;

    // The window's drawable size in pixels. With a renderer drawing, the UI takes the renderer's window size
    // each frame; headless runs and tests set it here.
    Vector2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vector2 size);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Fits a top-level canvas to the screen with its scaler's factor.
    void PlaceCanvas(Canvas& canvas);
    // Placement and layout of every canvas, now.
    void UpdateCanvases();
    // Canvases that draw on their own, in draw order (lowest sort order first).
    const std::vector<Canvas*>& SortedRootCanvases();

    // Builds the vertex array of every canvas, then the immediate-mode GUI pass on top (what Render draws).
    void BuildMesh();
    const UIMeshBuilder& Mesh() const { return _mesh; }
    // Draws the built mesh onto the window; false when there is no GL context.
    bool DrawMesh();

    // Raycast-target graphics under a screen point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    bool Raycast(Vector2 screenPoint, RaycastResult& result) const;

private:
    void SortRoots(std::vector<Canvas*>& out) const;
    void DrawOverScene(RenderTexture* buffer);
    bool Prepare();

    Engine* _engine;
    bool _updatedThisFrame = false;
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _sorted;
    mutable std::vector<Canvas*> _raySorted;
    Vector2 _screenSize = DEFAULT_SCREEN_SIZE;
    UIMeshBuilder _mesh;
    std::unique_ptr<UIRendererGL> _gl;
    bool _glFailed = false;
};

}  // namespace nimbrel
