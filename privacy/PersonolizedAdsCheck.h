#pragma once
// The "allow personalised ads" checkbox: stores the choice and asks for fresh adverts.
#include "contracts/IAdsService.h"

#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

#include <memory>

namespace privacy {

class PersonolizedAdsCheck : public engine::Component {
public:
    static constexpr const char* NonPersonKey = "PersonolizedAdsCheck.NonPersonKey";

    engine::Ref<engine::Toggle> CheckBox;

    void Construct(std::shared_ptr<contracts::IAdsService> adsService) { _adsService = std::move(adsService); }
    void OnEnable() override;
    // Flips the stored choice, then requests a new banner and interstitial.
    void Change();

private:
    std::shared_ptr<contracts::IAdsService> _adsService;
};

}  // namespace privacy
