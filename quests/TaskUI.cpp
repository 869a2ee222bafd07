// Quest panel. Sections: creation, windows, hint and skip, done and next, tutorial.
#include "quests/TaskUI.h"

#include "bootstrap/Ads.h"
#include "quests/Tutorial.h"
#include "quests/Tutorial2.h"
#include "texts/Localizator.h"

#include "engine/core/Log.h"

#include <array>
#include <utility>

namespace game {
namespace {

// An empty reference is skipped, so a scene may leave any of the panel's objects unset.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (auto* o = obj.get()) o->SetActive(on);
}

bool Showing(const engine::Ref<engine::GameObject>& obj) {
    auto* o = obj.get();
    return o && o->activeSelf();
}

// The tutorial quests and the index of their tutorial window.
constexpr std::array<std::pair<TaskType, int>, 3> kTutorQuests = {
    {{TaskType::Shake_Tutor, 0}, {TaskType::Trigger_Tutor, 1}, {TaskType::Click_RedPortalTutor, 2}}};

}  // namespace

// ---------------------------------------------------------------- creation

engine::Ref<engine::GameObject> TaskUI::Next_btn_Fix;

void TaskUI::Construct(std::shared_ptr<contracts::IAdsService> adsService) { _adsService = std::move(adsService); }

void TaskUI::Awake() {
    // Clears whatever text the scene was saved with.
    if (auto* counter = TaskCounter.get()) counter->text.clear();
    Next_btn_Fix = Next_btn;
    if (auto* b = Advice_btn.get()) Advice_BTN = b->GetComponent<engine::Button>();
}

void TaskUI::Start() { taskManager = TaskManager::Instance(); }

TaskManager* TaskUI::Manager() {
    // Looks again on each call until a manager is found, so a panel that started before the
    // manager still gets one.
    if (!taskManager) taskManager = TaskManager::Instance();
    return taskManager.get();
}

void TaskUI::Update() {
    auto* button = Advice_BTN.get();
    if (!button) return;
    // The flag is worked out afresh every frame, so the button comes back by itself once one of
    // these quests is over. With no manager or no current quest it stays usable.
    bool allowed = true;
    if (auto* tm = Manager(); tm && tm->currentTask()) {
        switch (tm->currentTask()->taskType()) {
            case TaskType::Click_Elephant:
            case TaskType::Shake_Tutor:
            case TaskType::Trigger_Tutor:
            case TaskType::Click_RedPortalTutor: allowed = false; break;
            default: break;
        }
    }
    button->interactable = allowed;
}

void TaskUI::SetTaskTexts(const TaskTexts& texts) {
    if (auto* t = TaskDescription.get()) t->text = texts.description;
    if (auto* t = Advice.get()) t->text = texts.advice;
    // The answer is only kept here; AdsCallBack_Skip later writes it over the hint text.
    answer = texts.answer;
}

// ---------------------------------------------------------------- windows

void TaskUI::OpenInfoWindow() {
    // The done window has priority: while it is active, a request to open the riddle is ignored.
    if (Showing(DoneWindow)) return;
    // Puts the buttons back to their unpaid state first, because an earlier hint or skip may have
    // changed them. The paid hint is reapplied last, or this reset would undo it.
    Show(InfoWindow, true);
    Show(OK_btn, true);
    Show(Advice_btn, true);
    Show(Next_btn, false);
    Show(Skip_btn, false);
    if (auto* animator = AdviceAnimator.get(); animator && animator->HasState(AdviceAnimatorClosedStateName))
        animator->Play(AdviceAnimatorClosedStateName);
    // A hint paid for earlier is shown again without a new advert.
    if (auto* tm = Manager(); tm && tm->GetAdviceIsOpen()) AdsCallBack_Advice();
}

bool TaskUI::NextBtnFixShowing() const {
    auto* next = Next_btn_Fix.get();
    return next && next->activeInHierarchy();
}

// ---------------------------------------------------------------- hint and skip

void TaskUI::OnClick_Advice() { Show(ADSAdviceWindow, true); }

void TaskUI::OnClick_Skip() { Show(ADSSkipWindow, true); }

void TaskUI::onClick_ShowADS(int i) {
    auto* ads = Ads::Instance.get();
    if (!ads) {
        engine::Log::Warning("[Quests] no ad bridge; the rewarded advert is not shown");
        return;
    }
    // The advert ends later, when the panel may be gone, so the callback holds a Ref and checks it
    // instead of using a bare this.
    engine::Ref<TaskUI> self(this);
    if (i == 1)
        ads->ShowReward("Advice", [self] {
            if (auto* p = self.get()) p->AdsCallBack_Advice();
        });
    else
        ads->ShowReward("Skip", [self] {
            if (auto* p = self.get()) p->AdsCallBack_Skip();
        });
}

void TaskUI::AdsCallBack_Advice() {
    // Also reached from OpenInfoWindow for a hint that is already open, so it must stay harmless
    // to repeat. The skip button appears only here, which makes the hint a step before the skip.
    if (auto* animator = AdviceAnimator.get()) animator->Play(AdviceAnimatorStateName);
    Show(Advice_btn, false);
    Show(Skip_btn, true);
    if (auto* tm = Manager()) tm->SetAdviceIsOpen();
}

void TaskUI::AdsCallBack_Skip() {
    // Shows the answer and leaves only the next button; the quest itself does not change until
    // OnClick_NextSkip calls the manager's Skip.
    Show(OK_btn, false);
    Show(Advice_btn, false);
    Show(Skip_btn, false);
    Show(Next_btn, true);
    if (auto* t = Advice.get()) t->text = answer;
}

void TaskUI::OnClick_NextSkip() {
    if (auto* tm = Manager()) tm->Skip();
    Show(InfoWindow, false);
    OpenInfoWindow();
}

// ---------------------------------------------------------------- done and next

int TaskUI::ProcentFor(int n) {
    // Computes 100 - 0.041 * n * n, cuts off the fraction and keeps the result at 2 or more. For n
    // = 10 that is 100 - 4.1 = 95.9, so 95; for n = 49 it is about 1.56, cut to 1 and raised to 2.
    const float fn = static_cast<float>(n);
    float a = fn * 0.041f;
    // Adding and subtracting fn looks pointless but rounds away low bits of the 32-bit product.
    // Simplifying it could change the percentage where the result lies close to a whole number.
    a = a + fn;
    a = a - fn;
    a = a * fn;
    const float p = 100.0f - a;
    int procent = static_cast<int>(p);
    if (procent > 100) procent = 100;
    if (procent <= 2) procent = 2;
    return procent;
}

void TaskUI::OpenDoneWindow() {
    auto* tm = Manager();
    const int n = tm ? tm->GetCurrentTaskNumber() : 0;
    if (auto* t = ProcentComplete.get()) {
        std::string line = Localizator::GetTextValue("procentComplete");
        // Replaces the first "{0}", three characters long; a text without it is shown unchanged.
        // Without a manager n is 0, which gives 100.
        if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(ProcentFor(n)));
        t->text = line;
    }
    Show(DoneWindow, true);
    Show(InfoWindow, false);
    Show(AdviceWindow, false);
    Show(SkipWindow, false);
    // The tutorial's bubbles led to this quest: they must not stay over its done window.
    if (auto* tutorial = GetEngine().FindObjectOfType<Tutorial>()) tutorial->HideSteps();
}

void TaskUI::OnClick_Done_Next() {
    auto* tm = Manager();
    if (!tm) return;
    tm->Next();
    // Has no effect while DoneWindow is still active, as OpenInfoWindow returns early then. For an
    // unsolved tutorial quest the delayed call below tries once more.
    if (!tm->TaskIsNull()) OpenInfoWindow();
    engine::Ref<TaskUI> self(this);
    // Goes through all three pairs, so windows of other quests are closed as well. With
    // Trigger_Tutor current and unsolved, windows 0 and 2 are closed, and the info window is asked
    // for 0.1 seconds later.
    for (auto [type, window] : kTutorQuests) {
        if (tm->currentTask() && tm->GetCurrentTaskType() == type && !tm->TaskIsDone())
            Invoke([self] {
                if (auto* p = self.get()) p->OpenInfoWindow();
            },
                   0.1);
        else if (auto* tutorial = Tutorial2::instance.get())
            tutorial->CloseTutorWindow_Part1(window);
    }
}

// ---------------------------------------------------------------- tutorial

void TaskUI::OnClick_CloseTutorWindow() {
    auto& engine = GetEngine();
    // Closing the window also moves an unfinished first-run tutorial to step 2, which runs its
    // Event.
    if (engine.prefs().GetInt(Tutorial::TutorialKey, 0) == 0)
        if (auto* tutorial = engine.FindObjectOfType<Tutorial>()) tutorial->OnClick_Step(2);
    auto* tm = Manager();
    if (!tm) return;
    // The types in the table differ, so at most one window opens, and none once the quest is done.
    for (auto [type, window] : kTutorQuests)
        if (tm->currentTask() && tm->GetCurrentTaskType() == type && !tm->TaskIsDone())
            if (auto* tutorial = Tutorial2::instance.get()) tutorial->OpenTutorWindow_Part1(window);
}

}  // namespace game
