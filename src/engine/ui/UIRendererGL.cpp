/*
 * Uploads a UIMeshBuilder's vertices and indices and issues one indexed draw per command, blending
 * over the target framebuffer. The constructor builds the program and a vertex array that records
 * the layout of UIVertex; Draw then only refills the two buffers. Bind turns each command's
 * texture reference into a GL name, creating or refreshing cached copies of CPU pictures as it
 * goes. The frame counter that Draw advances stamps those copies, and ReleaseUnused reads the
 * stamps to drop idle ones. Every GL object here belongs to the context generation saved at
 * construction.
 */
#include "engine/ui/UIRendererGL.h"

#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture.h"

namespace nimbrel {
namespace {
// Textures not drawn for this many frames are freed (their UI texture may be gone).
constexpr uint64_t TEXTURE_IDLE_FRAMES = 600;

// Maps screen pixels to clip space without flipping y, since both have y pointing up. With
// uScreen.x = 1920, x = 0 gives -1, 960 gives 0 and 1920 gives 1.
const char* VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

bool UIRendererGL::ContextCurrent() {
    return GraphicsDevice::HasContext();
}

UIRendererGL::UIRendererGL() : _generation(GraphicsDevice::Generation()) {
    const GLuint program =
        LinkGLProgram(VERTEX_SHADER, FRAGMENT_SHADER, "UIRendererGL :: UIRendererGL :: the canvas shader");
    // Leaves _program at 0, so Ready() stays false and Draw returns before it touches the missing
    // buffers.
    if (!program) return;
    _program = program;
    _screenLocation = glGetUniformLocation(program, "uScreen");
    // glUniform1i writes to the program in use, so it must be bound first. Sampler unit 0 matches
    // the GL_TEXTURE0 that Draw activates.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The index buffer binding is stored in the vertex array, while each glVertexAttribPointer
    // call below captures the buffer bound to GL_ARRAY_BUFFER at that moment. Both must therefore
    // be bound before the attributes are set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0. The four components are read in memory
    // order, which is why the packed colour must be laid out r, g, b, a.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);
}

UIRendererGL::~UIRendererGL() {
    // The GL names died with the context they were made in.
    if (!GraphicsDevice::IsCurrent(_generation)) return;
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.name);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

uint32_t UIRendererGL::Bind(const UITextureRef& ref) {
    // A renderer texture wins over a UI texture, and a bare GL name is used only when both are
    // null. These two paths just return a name; the caller has to bind it.
    if (ref.rendered) return ref.rendered->NativeTexture();
    if (!ref.texture) return ref.glTexture;
    const UITexture& tex = *ref.texture;
    Uploaded& up = _textures[tex.Id()];
    up.lastUsedFrame = _frame;
    if (up.name == 0) {
        glGenTextures(1, &up.name);
        glBindTexture(GL_TEXTURE_2D, up.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, up.name);
    }
    // A new entry has version 0 while a UITexture starts at 1, so the first use always uploads.
    // Later uploads happen only after the version moves on.
    if (up.version != tex.Version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // An unchanged size reuses the existing storage; a new size has to reallocate it.
        if (up.width == tex.Width() && up.height == tex.Height())
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex.Width(), tex.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            tex.Pixels());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex.Width(), tex.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         tex.Pixels());
        up.version = tex.Version();
        up.width = tex.Width();
        up.height = tex.Height();
    }
    return up.name;
}

// Runs once every 600 frames, so a copy outlives its idle limit by up to one more period. One last
// used in frame 599 goes at frame 1200 (601 > 600), but one last used in frame 600 stays until
// 1800.
void UIRendererGL::ReleaseUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (_frame - it->second.lastUsedFrame > TEXTURE_IDLE_FRAMES) {
            glDeleteTextures(1, &it->second.name);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void UIRendererGL::Draw(const UIMeshBuilder& mesh, Vector2 screenSize, uint32_t framebuffer, int width,
                        int height) {
    // Counted before the early return, so idle textures still age while there is nothing to draw.
    ++_frame;
    if (_frame % TEXTURE_IDLE_FRAMES == 0) ReleaseUnused();
    if (!Ready() || mesh.Commands().empty()) return;

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
              blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean depthMask;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The vertices are in screen pixels; the viewport maps them onto the target, which may be drawn at
    // another scale than the window.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates properly: drawing alpha 0.5 over an
    // opaque 1.0 gives 0.5 + 1.0 * 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75 and leave the
    // target partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(_program);
    glUniform2f(_screenLocation, screenSize.x, screenSize.y);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(UIVertex)),
                 mesh.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UIDrawCommand& cmd : mesh.Commands()) {
        glBindTexture(GL_TEXTURE_2D, Bind(cmd.texture));
        // With an index buffer bound, the last argument is a byte offset: firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Depth test, culling and scissor were switched off above, so they only need switching back on
    // if they were on before; blending is the reverse case.
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glDepthMask(depthMask);
}

}  // namespace nimbrel
