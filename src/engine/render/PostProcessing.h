#pragma once
// Post-processing: a volume in the scene holds a profile of effect settings; a camera's post-processing layer
// applies the active effects of the first enabled volume while the layer itself is enabled. Motion blur
// blends each image with the previous ones, by the shutter angle.
#include <memory>
#include <vector>

#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace nimbrel {

class PostProcessEffectSettings {
public:
    virtual ~PostProcessEffectSettings() = default;
    bool Active() const { return _active; }
    void SetActive(bool active) { _active = active; }

private:
    bool _active = true;
};

class MotionBlur : public PostProcessEffectSettings {
public:
    // 0..360 degrees; 360 keeps the most of the previous images.
    float ShutterAngle() const { return _shutterAngle; }
    void SetShutterAngle(float degrees) { _shutterAngle = Mathf::Clamp(degrees, 0.0f, 360.0f); }
    // Weight of the previous image at a given shutter angle.
    float HistoryWeight() const { return _shutterAngle / 360.0f * MAX_HISTORY_WEIGHT; }
    static constexpr float MAX_HISTORY_WEIGHT = 0.5f;

private:
    float _shutterAngle = 270.0f;
};

class PostProcessProfile {
public:
    template <class T>
    T* TryGetSettings() const {
        for (auto& s : _settings)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T>
    T* AddSettings() {
        if (T* existing = TryGetSettings<T>()) return existing;
        _settings.push_back(std::make_unique<T>());
        return static_cast<T*>(_settings.back().get());
    }

private:
    std::vector<std::unique_ptr<PostProcessEffectSettings>> _settings;
};

class PostProcessVolume : public Component {
public:
    const std::shared_ptr<PostProcessProfile>& Profile() const { return _profile; }
    void SetProfile(std::shared_ptr<PostProcessProfile> profile) { _profile = std::move(profile); }
    float Weight() const { return _weight; }
    void SetWeight(float weight) { _weight = Mathf::Clamp01(weight); }
    // The first enabled volume (in the order they were enabled).
    static PostProcessVolume* Find();

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<PostProcessVolume*>& Registry();
    std::shared_ptr<PostProcessProfile> _profile = std::make_shared<PostProcessProfile>();
    float _weight = 1.0f;
};

class PostProcessLayer : public ImageEffect {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

private:
    std::unique_ptr<RenderTexture> _history;
    std::shared_ptr<Material> _blend;
    bool _historyValid = false;
};

// Barrel distortion of the whole image; Amount 0 leaves it unchanged.
class FisheyeEffect : public ImageEffect {
public:
    float Amount() const { return _amount; }
    void SetAmount(float amount) { _amount = amount; }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

private:
    float _amount = 0.5f;
    std::shared_ptr<Material> _material;
};

// Black bars left and right so the visible middle has the given aspect (pillar-box).
class SideBarsEffect : public ImageEffect {
public:
    float VisibleAspect() const { return _visibleAspect; }
    void SetVisibleAspect(float aspect) { _visibleAspect = aspect; }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

private:
    float _visibleAspect = 4.0f / 3.0f;
    std::shared_ptr<Material> _material;
};

}  // namespace nimbrel
