#pragma once
// The promotion banner of the main menu: downloads a small list of pictures and links, then shows one entry
// at a time, switching every 10 s of engine time. The banner's OpenUrl opens the shown entry's link when
// clicked.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "screens/AdData.h"
#include "screens/PromoSource.h"

namespace nimbrel {

class GameObject;
class Texture2D;

class AdsPromo : public Component {
public:
    static constexpr long long MAX_LIST_BYTES = 64 * 1024;
    static constexpr long long MAX_PICTURE_BYTES = 4 * 1024 * 1024;
    // Larger pictures are refused after decoding; a banner never needs more.
    static constexpr int MAX_PICTURE_SIDE = 2048;
    static constexpr size_t MAX_ENTRIES = 32;

    // The source is the build's unless another is handed in (a test's own list).
    explicit AdsPromo(PromoSource source = PromoSource::OfThisBuild()) : _source(std::move(source)) {}

    // Set before the component starts.
    void SetBanner(GameObject* banner);

    void Start() override;
    void Update() override;
    void UpdateCurrentAd();

    bool AdsLoaded() const { return _adsLoaded; }
    int CurrentAd() const { return _currentAd; }
    const std::vector<AdData>& AdsData() const { return _adsData; }
    const std::vector<std::shared_ptr<Texture2D>>& AdsTextures() const { return _adsTextures; }
    // True once the list routine ended, whatever its outcome.
    bool LoadingEnded() const { return _loadingEnded; }

private:
    Routine GetAdsData();
    Routine GetImage(std::string imageUrl, std::shared_ptr<Texture2D>& result);

    Ref<GameObject> _gameObjectAdImage;
    std::vector<std::shared_ptr<Texture2D>> _adsTextures;
    std::vector<AdData> _adsData;
    int _currentAd = 0;
    bool _adsLoaded = false;
    bool _loadingEnded = false;
    float _nextActionTime = 10;
    float _interpolationPeriod = 10;
    PromoSource _source;
};

}  // namespace nimbrel
