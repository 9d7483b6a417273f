/*
 * Runs one routine from Start that fetches the list, filters it and downloads the pictures one
 * after another; Update leaves the banner alone until that routine sets _adsLoaded. The entries
 * and the textures are parallel lists, so a picture that failed still takes its place as a null.
 * Every change of the shown entry goes through UpdateCurrentAd.
 */
#include "screens/AdsPromo.h"

#include "core/JsonHelper.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "screens/OpenUrl.h"

namespace nimbrel {

void AdsPromo::SetBanner(GameObject* banner) {
    _gameObjectAdImage = banner;
}

void AdsPromo::Start() {
    StartRoutine(GetAdsData());
}

Routine AdsPromo::GetAdsData() {
    std::shared_ptr<HttpRequest> request = HttpRequest::GetText(_source.ListUrl, _source.ListOptions);
    while (!request->Poll()) co_await NextFrame();
    if (request->Result() != HttpResult::SUCCESS) {
        Log::Info("Failed: " + request->Error());
        // Ending here leaves _adsLoaded false, so a caller can tell a finished attempt from a
        // usable list.
        _loadingEnded = true;
        co_return;
    }
    std::vector<AdData> entries = JsonHelper::FromJson<AdData>(request->Text());
    request.reset();
    // The list comes from outside: an entry whose link could reach anything but a web page is left out.
    for (AdData& entry : entries) {
        // Only accepted entries count towards the cap. With 3 links refused among the first 35
        // entries, 32 are kept and the list is cut at the 36th.
        if (_adsData.size() == MAX_ENTRIES) {
            Log::Warning("AdsPromo :: GetAdsData :: list cut at " + std::to_string(MAX_ENTRIES) + " entries");
            break;
        }
        if (!OpenUrl::IsSafeLink(entry.adUrl)) {
            Log::Warning("AdsPromo :: GetAdsData :: refused link " + entry.adUrl);
            continue;
        }
        _adsData.push_back(std::move(entry));
    }
    if (_adsData.empty()) {
        _loadingEnded = true;
        co_return;
    }
    for (const AdData& entry : _adsData) {
        std::shared_ptr<Texture2D> picture;
        // The picture lives in this routine's frame, which stays alive while it waits, so the
        // reference handed to GetImage remains valid.
        co_await GetImage(entry.adImage, picture);
        _adsTextures.push_back(std::move(picture));
    }
    UpdateCurrentAd();
    _adsLoaded = true;
    _loadingEnded = true;
}

// The address is taken by value because the routine keeps using it across frames. The result is
// emptied first and filled only on the last line, so each early exit leaves it null.
Routine AdsPromo::GetImage(std::string imageUrl, std::shared_ptr<Texture2D>& result) {
    result.reset();
    if (!OpenUrl::IsSafeLink(imageUrl)) {
        Log::Warning("AdsPromo :: GetImage :: refused picture address " + imageUrl);
        co_return;
    }
    // Pictures may be hosted anywhere; the list server's private authority vouches for that server alone.
    HttpRequestOptions options = _source.ListOptions;
    options.CertificateAuthorityFile = _source.PictureAuthority;
    options.MaxBodyBytes = MAX_PICTURE_BYTES;
    std::shared_ptr<HttpRequest> request = HttpRequest::GetText(imageUrl, options);
    while (!request->Poll()) co_await NextFrame();
    if (request->Result() != HttpResult::SUCCESS) {
        Log::Info("Failed: " + request->Error());
        co_return;
    }
    const std::string& body = request->Text();
    auto picture = std::make_shared<Texture2D>(1, 1, false);
    if (!picture->LoadImage(reinterpret_cast<const uint8_t*>(body.data()), body.size())) co_return;
    // The byte limit bounds only the encoded body; the sides are known once it is decoded. A side
    // of 2048 passes, 2049 is refused.
    if (picture->Width() > MAX_PICTURE_SIDE || picture->Height() > MAX_PICTURE_SIDE) {
        Log::Warning("AdsPromo :: GetImage :: picture too large at " + imageUrl);
        co_return;
    }
    result = std::move(picture);
}

void AdsPromo::Update() {
    if (!_adsLoaded || _adsData.empty()) return;
    if (Time::Elapsed() > _nextActionTime) {
        _nextActionTime += _interpolationPeriod;
        // Wraps to the first entry after the last: with three entries the index runs 0, 1, 2, 0.
        _currentAd = _currentAd + 1 < static_cast<int>(_adsData.size()) ? _currentAd + 1 : 0;
        UpdateCurrentAd();
    }
}

void AdsPromo::UpdateCurrentAd() {
    GameObject* banner = _gameObjectAdImage.Get();
    if (!banner || _currentAd < 0 || _currentAd >= static_cast<int>(_adsData.size())) return;
    // Link and picture are set in the same call, so a click opens the link that belongs to the
    // entry on show.
    if (OpenUrl* link = banner->GetComponent<OpenUrl>()) link->SetUrl(_adsData[_currentAd].adUrl);
    if (RawImage* image = banner->GetComponent<RawImage>()) {
        std::shared_ptr<Texture2D> picture =
            _currentAd < static_cast<int>(_adsTextures.size()) ? _adsTextures[_currentAd] : nullptr;
        // A failed picture is no picture, not the white of an empty image.
        image->SetEnabled(picture != nullptr);
        image->SetTexture(std::move(picture));
    }
}

}  // namespace nimbrel
