#pragma once
// Offscreen render targets. With more than one sample the target draws into a multisampled buffer and
// resolves into its texture when sampled or read, which is how anti-aliasing can change while running.
#include <memory>

#include "engine/render/Texture.h"

namespace nimbrel {

class RenderTexture : public Texture {
public:
    // depthBits 0 (none), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24, int samples = 1);
    ~RenderTexture() override;

    int DepthBits() const { return _depthBits; }
    int Samples() const { return _samples; }
    // Changing the size or sample count drops the GL objects; they are remade on next use.
    void SetSamples(int samples);
    void Resize(int width, int height);

    bool Create();
    void Release();
    bool IsCreated() const;

    // The framebuffer to draw into (the multisampled one when samples > 1); 0 without a context.
    uint32_t DrawFramebuffer();
    // A single-sample framebuffer holding the colour texture, resolved first if needed; for reads and blits.
    uint32_t ReadFramebuffer();
    // Drawing into the target marks its resolved texture stale.
    void MarkDrawn() { _needsResolve = _samples > 1; }
    uint32_t NativeTexture() override;

    // The target that ReadPixels reads (none: what the window shows) and that a null blit destination means
    // (none: the screen buffer the cameras draw into).
    static RenderTexture* Active() { return _active; }
    static void SetActive(RenderTexture* target) { _active = target; }

    // Pooled targets for work within a frame. A released target is reused by a later request of the same
    // shape; targets unused for a few frames are freed.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0, int samples = 1,
                                       FilterMode filter = FilterMode::BILINEAR);
    static void ReleaseTemporary(RenderTexture* target);
    static int TemporaryCount();
    static int TemporaryInUse();
    // Frees pooled targets released more than `frames` frames ago (the renderer calls it each frame).
    static void CollectTemporaries(int frames = 3);
    static void ClearTemporaryPool();

private:
    void ResolveIfNeeded();

    int _depthBits = 24;
    int _samples = 1;
    uint32_t _fbo = 0;
    uint32_t _msaaFbo = 0;
    uint32_t _msaaColor = 0;
    uint32_t _depthBuffer = 0;
    bool _needsResolve = false;
    static inline RenderTexture* _active = nullptr;
};

}  // namespace nimbrel
