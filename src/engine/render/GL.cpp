/*
 * Records what the current GL context can do and numbers the contexts, so a GPU resource can tell
 * whether its handle still belongs to the live one. Losing a context only lowers the flag. The
 * number moves on at the next creation, so old tags stay invalid.
 */
#include "engine/render/GL.h"

#include <cstring>

#include "engine/core/Log.h"

namespace nimbrel {

void GraphicsDevice::OnContextCreated() {
    _hasContext = true;
    ++_generation;
    // These statics outlive a context, so the previous one's answer must be cleared.
    _anisotropy = false;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0) _anisotropy = true;
    }
    _maxAnisotropy = 1.0f;
    if (_anisotropy) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &_maxAnisotropy);
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    // Drains errors left by the queries above, so a later CheckErrors does not blame another call.
    while (glGetError() != GL_NO_ERROR) {
    }
    Log::Info(Str("GraphicsDevice :: ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", ", _maxSamples,
                  " samples at most"));
}

void GraphicsDevice::OnContextLost() {
    _hasContext = false;
}

bool GraphicsDevice::CheckErrors(const char* where) {
    if (!_hasContext) return true;
    bool clean = true;
    // GL can hold several error flags and returns one per call, hence the loop.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Log::Error(Str("GraphicsDevice :: ", where, " :: GL error 0x", std::hex, error));
        clean = false;
    }
    return clean;
}

}  // namespace nimbrel
