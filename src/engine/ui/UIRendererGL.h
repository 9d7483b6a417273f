#pragma once
// Draws the canvases' vertex array with a small GLES 3 shader of its own. Needs a current GL context;
// textures are uploaded on first use and again when their version changes.
#include <cstdint>
#include <unordered_map>

#include "engine/math/Vector.h"
#include "engine/ui/UIMesh.h"

namespace nimbrel {

class UIRendererGL {
public:
    UIRendererGL();
    ~UIRendererGL();
    UIRendererGL(const UIRendererGL&) = delete;
    UIRendererGL& operator=(const UIRendererGL&) = delete;

    static bool ContextCurrent();
    bool Ready() const { return _program != 0; }
    // The GL context generation its objects belong to.
    uint32_t Generation() const { return _generation; }
    // Draws over whatever the bound framebuffer holds, with alpha blending, into a viewport of the screen
    // size.
    void Draw(const UIMeshBuilder& mesh, Vector2 screenSize);

private:
    struct Uploaded {
        uint32_t name = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsedFrame = 0;
    };
    uint32_t Bind(const UITextureRef& ref);
    void ReleaseUnused();

    uint32_t _generation = 0;
    uint32_t _program = 0;
    int _screenLocation = -1;
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    std::unordered_map<uint64_t, Uploaded> _textures;
    uint64_t _frame = 0;
};

}  // namespace nimbrel
