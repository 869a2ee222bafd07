/*
 * Carries start-up from the region answer to the first advert requests, then keeps the blocks in
 * step with the stored on/off switch. Initialize only starts the lookup; OnCode does the rest on
 * its answer, and its steps feed one another: the network choice selects the settings record, the
 * record gives the ad-unit ids, and the ids build the blocks. Afterwards DisableAds and EnableAds
 * write the switch first and set the blocks from what is read back. Before the blocks exist they
 * change only the stored value.
 */
#include "ads/AdsService.h"

#include "ads/alternative/MainThreadQueue.h"
#include "ads/alternative/YandexMobileAdsBanner.h"
#include "ads/alternative/YandexMobileAdsInterstitialAd.h"
#include "ads/alternative/YandexMobileAdsRewardedAd.h"
#include "ads/blocks/Banner.h"
#include "ads/blocks/Interstitial.h"
#include "ads/blocks/Rewarded.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/ads/PrimaryAdNetwork.h"

namespace ads {
namespace {
// Paired by index with the targets array in AdjustPlacements, so both must keep the same order:
// entry 3, "_videoID", fills _videoID.
constexpr const char* kBlockKeys[] = {"_bannerID", "_interstitialID", "_interstitialSplashID", "_videoID"};
}

AdsService::AdsService(engine::Engine& engine, std::shared_ptr<contracts::IAnalytics> analytics,
                       std::shared_ptr<IAdsLogger> adsLogger)
    : _engine(engine), _analytics(std::move(analytics)), _adsLogger(std::move(adsLogger)) {}

// ---------------------------------------------------------------- initialisation

void AdsService::Initialize(contracts::PlacementType placementType, contracts::Callback onInitialize, bool isSplash) {
    _location = std::make_unique<Location>(_engine);
    // The answer may come after this service is gone, so the callback watches _life and touches
    // nothing through this once the watch has expired.
    _location->RequestForCode([this, alive = _life.Watch(), placementType, onInitialize = std::move(onInitialize),
                               isSplash](const std::string& code) {
        if (!alive.expired()) OnCode(placementType, onInitialize, isSplash, code);
    });
}

// LoadSettings comes before the first log line because it hands the logger its switch, and the
// blocks must be built before SetAdsBlocksState, which dereferences them. Requests go last: the
// alternative banner starts disabled and ignores a request until it is enabled.
void AdsService::OnCode(contracts::PlacementType placementType, contracts::Callback onInitialize, bool isSplash,
                        const std::string& code) {
    _onInitialize = std::move(onInitialize);
    _isSng = ShouldEnableAlternativeAds(code);
    LoadSettings();
    _adsLogger->LogWithoutFormat("Initialize Ads With " + contracts::ToString(placementType));
    AdjustPlacements(placementType);
    LoadAdsService();
    InitializeBlocks();
    SetAdsBlocksState();
    // Both pointers start on the same block. SetCurrentInterstitial replaces only this one;
    // requests and the on/off switch keep going to _interstitial.
    _currentInterstitial = _interstitial;
    if (GetAdsEnabled())
        _limitations = std::make_unique<Limitations>(
            _engine, *_adsSettings, std::vector<std::shared_ptr<contracts::IInterstitialBase>>{_interstitial});
    RequestAds(isSplash);
}

bool AdsService::ShouldEnableAlternativeAds(const std::string& countryCode) const {
    if (_engine.device().isEditor()) return false;
    return countryCode == "ru" || countryCode == "be" || countryCode == "uk";
}

void AdsService::LoadSettings() {
    const char* name = _isSng ? AlternativeSettingsName : PrimarySettingsName;
    auto record = _engine.resources().LoadJson(name);
    if (record) _adsSettings = HalvaneAdsSettings::FromJson(*record, name);
    // On a first start, an absent record and one that is not a JSON object both leave the settings
    // empty and end here. The call never returns, so the lines below may dereference them.
    if (!_adsSettings) _adsLogger->ThrowNotSetupException();
    _placements = HalvaneAdsSettings::Convert(*_adsSettings);
    _adsLogger->SetSettings(*_adsSettings);
    MainThreadQueue::SetLogger(_adsLogger);
}

void AdsService::AdjustPlacements(contracts::PlacementType placementType) {
    auto group = _placements.find(placementType);
    if (group == _placements.end()) {
        _adsLogger->Log(engine::LogLevel::Warning,
                        fmt::format("the settings have no placements for group \"{}\"; using \"default\"",
                                    contracts::ToString(placementType)));
        group = _placements.find(contracts::PlacementType::default_);
    }
    // Static so that blocks can refer to it; with no group at all, each key misses and each id is
    // cleared.
    static const std::map<std::string, std::string> kNone;
    if (group == _placements.end())
        _adsLogger->Log(engine::LogLevel::Error,
                        "the settings have no \"default\" placements either; every ad-unit id is empty");
    const auto& blocks = group == _placements.end() ? kNone : group->second;
    std::string* targets[] = {&_bannerID, &_interstitialID, &_interstitialSplashID, &_videoID};
    for (size_t i = 0; i < std::size(kBlockKeys); ++i) {
        auto it = blocks.find(kBlockKeys[i]);
        if (it == blocks.end()) {
            // With no group at all, the error above has already said so, and a warning per key
            // would only repeat it.
            if (group != _placements.end())
                _adsLogger->Log(engine::LogLevel::Warning,
                                fmt::format("group \"{}\" has no \"{}\"; its ad-unit id is empty",
                                            contracts::ToString(group->first), kBlockKeys[i]));
            targets[i]->clear();
        } else {
            *targets[i] = it->second;
        }
    }
    _placementsPicked = true;
}

void AdsService::LoadAdsService() {
    if (_isSng) return;
    auto& network = _engine.Get<sdk::PrimaryAdNetwork>();
    // Set before the network starts, since the service works on the main thread and only the
    // alternative path sets up MainThreadQueue.
    network.SetRaiseAdEventsOnMainThread(true);
    network.Initialize([] {});
}

void AdsService::InitializeBlocks() {
    // The interstitial's first load result completes Initialize, once.
    auto onLoaded = [this, alive = _life.Watch()] {
        if (alive.expired()) return;
        // The exchange empties the member before the callback runs, so a second load result, or
        // one raised from inside the callback, finds nothing to call.
        if (auto done = std::exchange(_onInitialize, {})) done();
    };
    if (_isSng) {
        // Comes before the blocks because their network events are handed to this queue; a new
        // component's Awake also reopens it if an earlier one closed it.
        MainThreadQueue::Initialize(_engine);
        _rewarded = std::make_shared<YandexMobileAdsRewardedAd>(_engine, _videoID, _analytics, _adsLogger);
        _banner = std::make_shared<YandexMobileAdsBanner>(_engine, _analytics, _bannerID);
        _interstitial =
            std::make_shared<YandexMobileAdsInterstitialAd>(_engine, _analytics, _interstitialID, onLoaded, _adsLogger);
    } else {
        _rewarded = std::make_shared<Rewarded>(_engine, _videoID, _analytics);
        _banner = std::make_shared<Banner>(_engine, _bannerID, _analytics);
        _interstitial =
            std::make_shared<Interstitial>(_engine, _interstitialSplashID, _interstitialID, _analytics, onLoaded, _adsLogger);
    }
}

void AdsService::SetAdsBlocksState() {
    _banner->SetEnabled(GetAdsEnabled());
    _interstitial->SetEnabled(GetAdsEnabled());
}

void AdsService::RequestAds(bool isSplash) {
    _rewarded->RequestRewardedVideo();
    _interstitial->RequestInterstitial(isSplash);
    _banner->RequestBanner();
}

// ---------------------------------------------------------------- state

std::optional<contracts::Placements> AdsService::GetPlacements() {
    // All four are strings, so a wrong order here would still compile; it must follow the fields
    // of contracts::Placements.
    if (!_placementsPicked) return std::nullopt;
    return contracts::Placements{_bannerID, _interstitialID, _interstitialSplashID, _videoID};
}

bool AdsService::GetAdsEnabled() { return _engine.prefs().GetInt(AdsShowLogicAds, 1) == 1; }

// A store failure is logged and goes no further, so DisableAds and EnableAds take the state from
// GetAdsEnabled, not from the value they passed.
void AdsService::SetAdsEnabled(bool value) {
    try {
        _engine.prefs().SetInt(AdsShowLogicAds, value ? 1 : 0);
    } catch (const std::exception& e) {
        _adsLogger->Log(engine::LogLevel::Error, fmt::format("\"{}\" could not be stored: {}", AdsShowLogicAds, e.what()));
    }
}

void AdsService::DisableAds() {
    SetAdsEnabled(false);
    if (!_banner || !_interstitial) return;  // before start-up built the blocks: the stored switch applies then
    _banner->HideBanner();
    _banner->SetEnabled(GetAdsEnabled());
    _interstitial->SetEnabled(GetAdsEnabled());
}

void AdsService::EnableAds(bool isSplash) {
    SetAdsEnabled(true);
    if (!_banner || !_interstitial || !_rewarded) return;
    _banner->ShowBanner();
    _banner->SetEnabled(GetAdsEnabled());
    _interstitial->SetEnabled(GetAdsEnabled());
    RequestAds(isSplash);
}

// Any stored text other than "1", such as "true", reads as personalised.
bool AdsService::IsNonPersonalized() { return _engine.prefs().GetString(GoogleAdsPersonalizedAds, "0") == "1"; }

void AdsService::SetNonPersonalized(bool value) {
    try {
        _engine.prefs().SetString(GoogleAdsPersonalizedAds, value ? "1" : "0");
    } catch (const std::exception& e) {
        _adsLogger->Log(engine::LogLevel::Error,
                        fmt::format("\"{}\" could not be stored: {}", GoogleAdsPersonalizedAds, e.what()));
    }
}

}  // namespace ads
