#pragma once
// The one place that pulls in the OpenGL ES 3 headers, plus the context bookkeeping every GPU resource
// checks. GPU objects are created lazily on first use and tagged with the context generation they belong to,
// so a resource made in one context is rebuilt (never reused or deleted) in the next, and nothing touches GL
// without a context.
#include <GLES3/gl3.h>

#include <cstdint>

// EXT_texture_filter_anisotropic (used only when the driver offers it).
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace nimbrel {

class GraphicsDevice {
public:
    // True while a GL context is current on this thread.
    static bool HasContext() { return _hasContext; }
    // Bumped on every new context; 0 means there never was one.
    static uint32_t Generation() { return _generation; }
    static bool IsCurrent(uint32_t generation) { return _hasContext && generation == _generation; }

    // Called by the window when it creates and destroys its context.
    static void OnContextCreated();
    static void OnContextLost();

    // Capabilities read once per context.
    static bool SupportsAnisotropy() { return _anisotropy; }
    static float MaxAnisotropy() { return _maxAnisotropy; }
    static int MaxSamples() { return _maxSamples; }
    static int MaxTextureSize() { return _maxTextureSize; }

    // Logs and clears pending GL errors; returns false when there were any.
    static bool CheckErrors(const char* where);

private:
    static inline bool _hasContext = false;
    static inline uint32_t _generation = 0;
    static inline bool _anisotropy = false;
    static inline float _maxAnisotropy = 1.0f;
    static inline int _maxSamples = 0;
    static inline int _maxTextureSize = 2048;
};

}  // namespace nimbrel
