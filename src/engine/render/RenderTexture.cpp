/*
 * Manages offscreen render targets whose GL objects are made on first use and remade after a
 * release, a change of shape or a new GL context. Asking for a framebuffer or the texture goes
 * through Create, and the two read paths also resolve multisampled colour into the texture first.
 * Code that draws into a target must call MarkDrawn, or later reads miss the new samples. A
 * process-wide pool lends out temporary targets by shape, ages the idle ones and frees them,
 * sharing the active-target pointer with the rest of the class.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace nimbrel {
namespace {

// The entry owns its target through a pointer, so the raw pointers handed out stay valid when the
// vector grows or entries shift. idleFrames counts collections since the last release and means
// nothing while inUse is set.
struct PoolEntry {
    std::unique_ptr<RenderTexture> target;
    bool inUse = false;
    int idleFrames = 0;
};

std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}

}  // namespace

// Sizes and sample counts below 1 become 1, and depth is rounded to a supported format: 8 gives
// 16, 32 gives 24. No GL call is made for the target here, so it can be built without a context.
RenderTexture::RenderTexture(int width, int height, int depthBits, int samples)
    : Texture(std::max(width, 1), std::max(height, 1)),
      _depthBits(depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24)),
      _samples(std::max(samples, 1)) {
    _wrap = TextureWrapMode::CLAMP;
}

RenderTexture::~RenderTexture() {
    // A destroyed target must not stay active; null falls back to the screen buffer.
    if (_active == this) _active = nullptr;
    Release();
}

void RenderTexture::SetSamples(int samples) {
    samples = std::max(samples, 1);
    if (samples == _samples) return;
    Release();
    _samples = samples;
}

// The texture gets immutable storage in Create, so a new size needs new objects. The old contents
// are lost, but an unchanged size keeps them.
void RenderTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height) return;
    Release();
    _width = width;
    _height = height;
}

// Object names count only in the context generation that made them; after a context change a
// nonzero _fbo is stale.
bool RenderTexture::IsCreated() const {
    return _fbo != 0 && GraphicsDevice::IsCurrent(_generation);
}

void RenderTexture::Release() {
    // Names from an earlier context may now belong to other objects, so they are forgotten rather
    // than deleted. Names that are 0 are ignored by the GL delete calls.
    if (GraphicsDevice::IsCurrent(_generation)) {
        GLuint fbos[2] = {_fbo, _msaaFbo};
        glDeleteFramebuffers(2, fbos);
        GLuint rbs[2] = {_msaaColor, _depthBuffer};
        glDeleteRenderbuffers(2, rbs);
    }
    DeleteNative();
    _fbo = _msaaFbo = _msaaColor = _depthBuffer = 0;
    _needsResolve = false;
}

bool RenderTexture::Create() {
    if (!GraphicsDevice::HasContext()) return false;
    if (IsCreated()) return true;
    // Reaching this point with nonzero names means they came from an older generation, so they are
    // dropped without deletion.
    _fbo = _msaaFbo = _msaaColor = _depthBuffer = 0;
    _glTexture = 0;
    _generation = GraphicsDevice::Generation();

    // The device limit applies only here: with 8 requested and a limit of 4, the buffers get 4
    // samples while Samples() still reports 8, which keeps pool matching by request consistent.
    int samples = std::min(_samples, std::max(GraphicsDevice::MaxSamples(), 1));
    // 24-bit depth comes packed with stencil; a 16-bit target has no stencil.
    GLenum depthFormat = _depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
    GLenum depthAttachment = _depthBits == 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    _glTexture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, _width, _height);
    ApplySampling(false, false);

    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    _fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

    auto makeDepth = [&](int sampleCount) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (sampleCount > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, depthFormat, _width, _height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment, GL_RENDERBUFFER, rb);
        _depthBuffer = rb;
    };

    // With multisampling, depth is attached only to the multisampled framebuffer. The one holding
    // the texture has colour alone, since it serves only as the resolve destination and read
    // source.
    if (samples > 1) {
        GLuint msaaFbo = 0, color = 0;
        glGenFramebuffers(1, &msaaFbo);
        _msaaFbo = msaaFbo;
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glGenRenderbuffers(1, &color);
        _msaaColor = color;
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (_depthBits > 0) makeDepth(samples);
    } else if (_depthBits > 0) {
        makeDepth(1);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Creation leaves framebuffer 0 bound, so a caller has to bind its own framebuffer afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(Str("RenderTexture :: Create :: framebuffer of ", _width, "x", _height, " with ", samples,
                       " samples is incomplete (0x", std::hex, status, ")"));
        // The generation was set above, so this deletes whatever was partly built and the next use
        // tries again.
        Release();
        return false;
    }
    GraphicsDevice::CheckErrors("RenderTexture::Create");
    return true;
}

uint32_t RenderTexture::DrawFramebuffer() {
    if (!Create()) return 0;
    return _msaaFbo ? _msaaFbo : _fbo;
}

uint32_t RenderTexture::ReadFramebuffer() {
    if (!Create()) return 0;
    ResolveIfNeeded();
    return _fbo;
}

void RenderTexture::ResolveIfNeeded() {
    if (!_needsResolve || !_msaaFbo) return;
    // A resolve may happen in the middle of drawing elsewhere (a material samples this target): keep the
    // bindings.
    GLint draw = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    // Resolving requires source and destination rectangles of equal size. Only colour is copied;
    // depth stays in the multisampled buffer.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    _needsResolve = false;
}

uint32_t RenderTexture::NativeTexture() {
    if (!Create()) return 0;
    ResolveIfNeeded();
    // Filter or wrap settings may have changed since the texture was made, so they are applied
    // again before it is sampled.
    if (SamplingStale()) {
        glBindTexture(GL_TEXTURE_2D, _glTexture);
        ApplySampling(false, false);
    }
    return _glTexture;
}

// ---------------------------------------------------------------------------------------------------------------

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits, int samples,
                                           FilterMode filter) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Rounds as the constructor does; otherwise a request for 32 bits would never match a pooled
    // target storing 24, and each call would add another.
    int depth = depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24);
    samples = std::max(samples, 1);
    for (PoolEntry& e : Pool()) {
        RenderTexture& t = *e.target;
        if (!e.inUse && t.Width() == width && t.Height() == height && t.DepthBits() == depth &&
            t.Samples() == samples) {
            e.inUse = true;
            e.idleFrames = 0;
            // The filter is not part of the match, so it is set on each reuse. The pixels are not
            // cleared: a reused target may still hold its previous user's image.
            t.SetFilterMode(filter);
            return &t;
        }
    }
    PoolEntry entry;
    entry.target = std::make_unique<RenderTexture>(width, height, depth, samples);
    entry.target->SetFilterMode(filter);
    entry.inUse = true;
    RenderTexture* raw = entry.target.get();
    Pool().push_back(std::move(entry));
    return raw;
}

void RenderTexture::ReleaseTemporary(RenderTexture* target) {
    if (!target) return;
    for (PoolEntry& e : Pool()) {
        if (e.target.get() != target) continue;
        if (!e.inUse) Log::Warning("RenderTexture :: ReleaseTemporary :: target released twice");
        e.inUse = false;
        e.idleFrames = 0;
        // The target may go to another requester next, so it must not remain the active one.
        if (_active == target) _active = nullptr;
        return;
    }
    Log::Error("RenderTexture :: ReleaseTemporary :: not a temporary target");
}

int RenderTexture::TemporaryCount() {
    return static_cast<int>(Pool().size());
}

int RenderTexture::TemporaryInUse() {
    return static_cast<int>(
        std::count_if(Pool().begin(), Pool().end(), [](const PoolEntry& e) { return e.inUse; }));
}

// Each call counts as one frame. With frames = 3, a released target survives three calls and is
// freed on the fourth, when its count of 4 exceeds 3. Targets in use are never aged or freed.
void RenderTexture::CollectTemporaries(int frames) {
    auto& pool = Pool();
    for (PoolEntry& e : pool)
        if (!e.inUse) ++e.idleFrames;
    std::erase_if(pool, [frames](const PoolEntry& e) { return !e.inUse && e.idleFrames > frames; });
}

// Frees targets still in use as well, so pointers from GetTemporary must not be used after this.
void RenderTexture::ClearTemporaryPool() {
    auto& pool = Pool();
    for (PoolEntry& e : pool)
        if (_active == e.target.get()) _active = nullptr;
    pool.clear();
}

}  // namespace nimbrel
