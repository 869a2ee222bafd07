#pragma once
// The advertising service the game sees. Initialize first asks the region lookup for a
// language code, which picks the network (the alternative one for "ru", "be" and "uk"
// outside the editor); then it loads that network's settings record, picks the ad-unit
// ids of the player's A/B group, builds the banner, interstitial and rewarded blocks,
// applies the stored on/off switch, attaches the interstitial limitations (when adverts
// are on at start-up) and requests the first adverts. onInitialize runs when the
// interstitial has its first load result.
//
// Main thread only. Bound once by the container:
//   std::make_shared<ads::AdsService>(engine, analytics, adsLogger)
#include "ads/HalvaneAdsSettings.h"
#include "ads/IAdsLogger.h"
#include "ads/IService.h"
#include "ads/LifeToken.h"
#include "ads/blocks/Limitations.h"
#include "ads/location/Location.h"
#include "contracts/IAdsService.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"

#include <memory>
#include <optional>
#include <string>

namespace ads {

class AdsService : public contracts::IAdsService, public IService {
public:
    static constexpr const char* AdsShowLogicAds = "AdsShowLogic.Ads";                    // int: 1 = on (default)
    static constexpr const char* GoogleAdsPersonalizedAds = "GoogleAds.PersonilizedAds";  // "1" = non-personalised
    static constexpr const char* PrimarySettingsName = "Halvane Ads Settings";
    static constexpr const char* AlternativeSettingsName = "Yandex Ads Settings";

    AdsService(engine::Engine& engine, std::shared_ptr<contracts::IAnalytics> analytics,
               std::shared_ptr<IAdsLogger> adsLogger);

    // Returns at once; the work runs when the region lookup answers. A missing settings
    // record raises HalvaneAdsException from there (the engine logs it) and ends start-up.
    void Initialize(contracts::PlacementType placementType, contracts::Callback onInitialize, bool isSplash) override;
    // Absent until the ids of the group have been picked.
    std::optional<contracts::Placements> GetPlacements() override;
    bool IsNonPersonalized() override;
    void SetNonPersonalized(bool value) override;
    void DisableAds() override;
    void EnableAds(bool isSplash) override;

    std::shared_ptr<contracts::IBanner> GetBanner() override { return _banner; }
    void SetBanner(std::shared_ptr<contracts::IBanner> b) override { _banner = std::move(b); }
    std::shared_ptr<contracts::IRewarded> GetRewarded() override { return _rewarded; }
    void SetRewarded(std::shared_ptr<contracts::IRewarded> r) override { _rewarded = std::move(r); }
    std::shared_ptr<contracts::IInterstitialBase> GetCurrentInterstitial() override { return _currentInterstitial; }
    void SetCurrentInterstitial(std::shared_ptr<contracts::IInterstitialBase> i) override {
        _currentInterstitial = std::move(i);
    }
    bool GetAdsEnabled() override;
    void SetAdsEnabled(bool value) override;

    // The network rule: false in the editor, else true exactly for "ru", "be" and "uk".
    bool ShouldEnableAlternativeAds(const std::string& countryCode) const;
    // True once the alternative network was chosen.
    bool isSng() const { return _isSng; }
    // The show limitations, when they were attached at start-up.
    const Limitations* limitations() const { return _limitations.get(); }

private:
    void OnCode(contracts::PlacementType placementType, contracts::Callback onInitialize, bool isSplash,
                const std::string& code);
    void LoadSettings();
    void AdjustPlacements(contracts::PlacementType placementType);
    void LoadAdsService();
    void InitializeBlocks();
    void SetAdsBlocksState();
    void RequestAds(bool isSplash);

    engine::Engine& _engine;
    std::optional<HalvaneAdsSettings> _adsSettings;
    PlacementMap _placements;
    std::string _bannerID, _interstitialID, _videoID, _interstitialSplashID;
    bool _placementsPicked = false;
    std::shared_ptr<contracts::IAnalytics> _analytics;
    std::shared_ptr<contracts::IBanner> _banner;
    std::shared_ptr<contracts::IInterstitialBase> _currentInterstitial;
    std::shared_ptr<contracts::IRewarded> _rewarded;
    std::shared_ptr<contracts::IInterstitial> _interstitial;
    contracts::Callback _onInitialize;
    std::shared_ptr<IAdsLogger> _adsLogger;
    bool _isSng = false;
    std::unique_ptr<Location> _location;
    std::unique_ptr<Limitations> _limitations;
    LifeToken _life;
};

}  // namespace ads
