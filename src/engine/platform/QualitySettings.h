#pragma once
// Rendering quality the system chooses at run time: texture resolution, anti-aliasing, anisotropic filtering,
// vertical sync, shadows, level of detail.
//
// The static facade `QualitySettings` keeps the current values and tells one replaceable backend about each
// change. The default backend does nothing, so headless runs and tests only read the recorded values; the
// renderer installs a backend that applies them (`QualitySettings::SetBackend`), and gets the whole current
// state once when installed. Values are recorded as requested; a backend applies the nearest thing the device
// supports.
#include <memory>

namespace nimbrel {

enum class AnisotropicFiltering { DISABLE, ENABLE, FORCE_ENABLE };
enum class ShadowQuality { DISABLE, HARD_ONLY, ALL };
enum class ShadowResolution { LOW, MEDIUM, HIGH, VERY_HIGH };

struct QualityState {
    // Top mip levels dropped from every texture: 0 is full resolution.
    int MasterTextureLimit = 0;
    // Multisample count of the offscreen target: 0, 2, 4 or 8.
    int AntiAliasing = 0;
    // ENABLE leaves each texture's own level; FORCE_ENABLE raises every texture to at least the renderer's
    // floor.
    AnisotropicFiltering Anisotropic = AnisotropicFiltering::ENABLE;
    // Vertical blanks per frame: 0 off, 1 every blank; the frame-rate target applies as well.
    int VSyncCount = 1;
    ShadowQuality Shadows = ShadowQuality::ALL;
    ShadowResolution ShadowMapResolution = ShadowResolution::MEDIUM;
    // The stored level-of-detail choice: levels below this index are not drawn. Our maps carry a single
    // level, so the renderer applies it through its LOD bias.
    int MaximumLodLevel = 0;
    float LodBias = 1.0f;
    int QualityLevel = 0;
};

enum class QualitySetting {
    MASTER_TEXTURE_LIMIT,
    ANTI_ALIASING,
    ANISOTROPIC_FILTERING,
    VSYNC_COUNT,
    SHADOWS,
    SHADOW_RESOLUTION,
    MAXIMUM_LOD_LEVEL,
    LOD_BIAS,
    QUALITY_LEVEL,
    ALL,
};

class QualityBackend {
public:
    virtual ~QualityBackend() = default;
    // `changed` names what moved (ALL when the backend is installed); `state` holds every current value.
    virtual void Apply(QualitySetting changed, const QualityState& state) {
        (void)changed;
        (void)state;
    }
};

class QualitySettings {
public:
    static int MasterTextureLimit() { return Current().MasterTextureLimit; }
    static void SetMasterTextureLimit(int limit);
    static int AntiAliasing() { return Current().AntiAliasing; }
    static void SetAntiAliasing(int samples);
    static AnisotropicFiltering Anisotropic() { return Current().Anisotropic; }
    static void SetAnisotropicFiltering(AnisotropicFiltering mode);
    static int VSyncCount() { return Current().VSyncCount; }
    static void SetVSyncCount(int count);
    static ShadowQuality Shadows() { return Current().Shadows; }
    static void SetShadows(ShadowQuality shadows);
    static ShadowResolution ShadowMapResolution() { return Current().ShadowMapResolution; }
    static void SetShadowResolution(ShadowResolution resolution);
    static int MaximumLodLevel() { return Current().MaximumLodLevel; }
    static void SetMaximumLodLevel(int level);
    static float LodBias() { return Current().LodBias; }
    static void SetLodBias(float bias);
    static int QualityLevel() { return Current().QualityLevel; }
    static void SetQualityLevel(int level);

    static const QualityState& Current();
    // Puts every value back to its default (tests) without telling the backend.
    static void ResetToDefaults();

    // Replaces the backend; none installs the one that does nothing.
    static void SetBackend(std::unique_ptr<QualityBackend> backend);
    static QualityBackend& Backend();
};

}  // namespace nimbrel
