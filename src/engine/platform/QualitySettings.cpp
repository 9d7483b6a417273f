/*
 * Holds one process-wide set of quality values and the one backend that acts on them. Each setter
 * stores its value and then notifies the backend; the values live apart from the backend, so they
 * survive its replacement.
 */
#include "engine/platform/QualitySettings.h"

namespace nimbrel {
namespace {

QualityState& State() {
    static QualityState state;
    return state;
}

std::unique_ptr<QualityBackend>& Installed() {
    static std::unique_ptr<QualityBackend> backend = std::make_unique<QualityBackend>();
    return backend;
}

// The value is stored before the call because the backend reads it from the state:
// SetVSyncCount(1) writes VSyncCount, then applies VSYNC_COUNT with the whole state. Nothing is
// compared or clamped, so setting the same value again still reaches the backend.
template <class V>
void Change(V QualityState::*member, V value, QualitySetting setting) {
    State().*member = value;
    Installed()->Apply(setting, State());
}

}  // namespace

void QualitySettings::SetMasterTextureLimit(int limit) {
    Change(&QualityState::MasterTextureLimit, limit, QualitySetting::MASTER_TEXTURE_LIMIT);
}
void QualitySettings::SetAntiAliasing(int samples) {
    Change(&QualityState::AntiAliasing, samples, QualitySetting::ANTI_ALIASING);
}
void QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering mode) {
    Change(&QualityState::Anisotropic, mode, QualitySetting::ANISOTROPIC_FILTERING);
}
void QualitySettings::SetVSyncCount(int count) {
    Change(&QualityState::VSyncCount, count, QualitySetting::VSYNC_COUNT);
}
void QualitySettings::SetShadows(ShadowQuality shadows) {
    Change(&QualityState::Shadows, shadows, QualitySetting::SHADOWS);
}
void QualitySettings::SetShadowResolution(ShadowResolution resolution) {
    Change(&QualityState::ShadowMapResolution, resolution, QualitySetting::SHADOW_RESOLUTION);
}
void QualitySettings::SetMaximumLodLevel(int level) {
    Change(&QualityState::MaximumLodLevel, level, QualitySetting::MAXIMUM_LOD_LEVEL);
}
void QualitySettings::SetLodBias(float bias) {
    Change(&QualityState::LodBias, bias, QualitySetting::LOD_BIAS);
}
// Stores the level alone; the other values stay as they are.
void QualitySettings::SetQualityLevel(int level) {
    Change(&QualityState::QualityLevel, level, QualitySetting::QUALITY_LEVEL);
}

// Refers to the live state, so later setters show through it; copy it to keep a snapshot.
const QualityState& QualitySettings::Current() {
    return State();
}

void QualitySettings::ResetToDefaults() {
    State() = QualityState{};
}

void QualitySettings::SetBackend(std::unique_ptr<QualityBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<QualityBackend>();
    // A new backend has seen none of the earlier changes, so it gets every value at once.
    Installed()->Apply(QualitySetting::ALL, State());
}

// The reference is good only until the next SetBackend.
QualityBackend& QualitySettings::Backend() {
    return *Installed();
}

}  // namespace nimbrel
