#pragma once
// The rating window: one to five stars. One to three open the feedback page; four or
// five send the player to the store page after a second of real time. Either way the
// rating is reported ("ev_rating") and the player is marked as rated. The window removes
// itself when closed. Main thread only.
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class SoundManager;

// The build's addresses, from the settings record "Store Settings".
struct StoreSettings {
    static constexpr const char* RecordName = "Store Settings";
    std::string StorePage;        // opened after a high rating
    std::string FeedbackAddress;  // shown on the feedback page
    static StoreSettings Load(engine::Engine& engine);
};

class Rate : public engine::Component {
public:
    static const std::string PlayerRatedSaveKey;  // "PlayerRatedSaveKey"

    // --- set in the window template ---
    engine::Ref<engine::GameObject> Windows, SmallWindow, BigWindow, ThanksWindow;
    std::vector<engine::Ref<engine::Image>> Stars;
    std::string StarFull, StarEmpty;

    void Construct(std::shared_ptr<contracts::IAnalytics> analytics);
    void Start() override;

    // A star, 0 (one star) to 4 (five stars).
    void OnClick_Star(int starClicked);
    void OnClick_Send();
    void OnClick_Destroy();

    int chosenStar() const { return _chosenStar; }

private:
    engine::Routine OpenStorePage();
    void PlayClick();
    void MarkRated();

    engine::Ref<SoundManager> _soundManager;
    bool _clicked45 = false;
    int32_t _chosenStar = 0;
    std::shared_ptr<contracts::IAnalytics> _analytics;
};

}  // namespace game
