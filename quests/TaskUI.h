#pragma once
// The quest panel: the info window with the riddle, a hint and a skip paid with rewarded
// adverts, and the done window with its percentage. The quest manager fills its texts and
// opens the done window; the scene wires its controls. Main thread only.
#include "quests/QuestDetector.h"
#include "quests/QuestHooks.h"
#include "quests/TaskManager.h"

#include "contracts/IAdsService.h"
#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace game {

class TaskUI : public engine::Component, public ITaskPanel, public IQuestInfoPanel {
public:
    // The Next_btn of the most recently created panel.
    static engine::Ref<engine::GameObject> Next_btn_Fix;

    // --- set in the scene ---
    engine::Ref<engine::GameObject> DoneWindow, InfoWindow, AdviceWindow, SkipWindow;
    engine::Ref<engine::Text> TaskDescription, Advice, TaskCounter, ProcentComplete;
    std::string answer;
    engine::Ref<engine::GameObject> OK_btn, Advice_btn, Next_btn, Skip_btn;
    engine::Ref<engine::Button> Advice_BTN;  // taken from Advice_btn when the panel is created
    engine::Ref<engine::Animator> AdviceAnimator;
    std::string AdviceAnimatorStateName = "TaskInfoAnimationOpenAdvice";
    // The animator's state with the hint covered; played when the info window opens, as
    // a window's animation starts over when it is shown again.
    std::string AdviceAnimatorClosedStateName = "TaskInfoAnimationClosed";
    engine::Ref<engine::GameObject> ADSAdviceWindow, ADSSkipWindow;

    // The quest manager, looked up when the panel starts.
    engine::Ref<TaskManager> taskManager;

    // The service is kept and not otherwise used.
    void Construct(std::shared_ptr<contracts::IAdsService> adsService);
    void Awake() override;
    void Start() override;
    // The hint button is not interactable during the quests that must not offer one.
    void Update() override;

    // ITaskPanel
    void SetTaskTexts(const TaskTexts& texts) override;
    void OpenDoneWindow() override;
    // IQuestInfoPanel
    void OpenInfoWindow() override;
    bool NextBtnFixShowing() const override;

    void OnClick_Advice();
    void OnClick_Skip();
    // 1: a rewarded advert for the hint; any other value: for the skip.
    void onClick_ShowADS(int i);
    void AdsCallBack_Advice();
    void AdsCallBack_Skip();
    void OnClick_NextSkip();
    void OnClick_Done_Next();
    void OnClick_CloseTutorWindow();

    // The done window's percentage for quest number n, as 32-bit floats give it.
    static int ProcentFor(int n);

private:
    TaskManager* Manager();

    std::shared_ptr<contracts::IAdsService> _adsService;
};

}  // namespace game
