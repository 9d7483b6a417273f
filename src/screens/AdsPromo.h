#pragma once
// The promotion banner of the main menu: downloads a small list of pictures and links, then shows one entry
// at a time, switching every 10 s of engine time. The banner's OpenUrl opens the shown entry's link when
// clicked.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/scene/Component.h"
#include "screens/AdData.h"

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

    // The list address and request options of this build (its promotion-list setting), and the CA file the
    // pictures are trusted through ("" for the system store).
    static std::string DefaultListUrl();
    static HttpRequestOptions DefaultOptions();
    static std::string DefaultPictureAuthority();
    // Points banners created from now on at another list and picture trust (tests serve their own); an empty
    // url restores the build's settings.
    static void SetDefaultList(std::string url, HttpRequestOptions options, std::string pictureAuthority);

    // Set before the component starts.
    void SetBanner(GameObject* banner);
    void SetListUrl(std::string url, HttpRequestOptions options) {
        _listUrl = std::move(url);
        _options = std::move(options);
    }
    // "" trusts the system store.
    void SetPictureAuthority(std::string caFile) { _pictureAuthority = std::move(caFile); }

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
    std::string _listUrl = DefaultListUrl();
    HttpRequestOptions _options = DefaultOptions();
    std::string _pictureAuthority = DefaultPictureAuthority();
};

}  // namespace nimbrel
