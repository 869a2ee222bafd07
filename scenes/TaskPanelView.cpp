// Quest screen templates. Sections: helpers, quest panel, rating window, quest button,
// all-solved window, tutorials.
#include "scenes/TaskPanelView.h"

#include "portal/Rate.h"
#include "quests/TaskButtonSwitcher.h"
#include "quests/TaskUI.h"
#include "quests/Task_ClickEvent.h"
#include "quests/TasklessWindow.h"
#include "quests/Tutorial.h"
#include "quests/Tutorial2.h"
#include "quests/WaitTask.h"
#include "quests/AplicationEventTask.h"
#include "quests/WordTapDetector.h"
#include "scenes/Look.h"
#include "scenes/SplashView.h"
#include "texts/Localizator.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

#include <cmath>

namespace scenes {
namespace {

using game::Localizator;

std::string T(std::string_view key) { return Localizator::GetTextValue(key); }

// Dereferences the lookup without a test, so it may only be given a window that has a direct child
// named "Panel", as the ones from AddWindow are taken to have here.
engine::GameObject& PanelOf(engine::GameObject& window) { return *window.Child("Panel"); }

// Null is accepted because the callers pass the result of a lookup by name or of a reference,
// either of which can come back empty.
void Hide(engine::GameObject* o) {
    if (o) o->SetActive(false);
}

// A detector of `type` on `obj`, reporting step 0 unless told otherwise.
game::Task_ClickEvent& Detector(engine::GameObject& obj, game::TaskType type, int step = 0) {
    auto& d = obj.AddComponent<game::Task_ClickEvent>();
    d.TaskType = type;
    d.progressI = step;
    return d;
}

// A big emoji at the top of a window's panel.
void Badge(engine::GameObject& panel, const std::string& emoji, float panelWidth) {
    // Half the panel width minus half the badge's 180 centres it, and y = -90 lifts its upper half
    // over the panel's top edge. For the 920 wide info panel x is 460 - 90 = 370. A wrong
    // panelWidth only shifts the badge sideways.
    AddPicture(panel, "Badge", "emoji:" + emoji, {panelWidth / 2 - 90, -90, 180, 180});
}

}  // namespace

// ---------------------------------------------------------------- quest panel

game::ITaskPanel* BuildTaskPanel(engine::GameObject& canvas) {
    // Builds the whole tree under one "TaskPanel" object and stores the parts TaskUI drives in its
    // fields. The texts of the riddle, counter, hint and percentage are left empty here; fixed
    // captions are read once through T, so they keep the language that is active during the build.
    auto& e = canvas.GetEngine();
    engine::Engine::BuildScope scope(e);
    RegisterScreenPictures(e);
    RegisterSplashPictures(e);
    auto& root = e.CreateObject("TaskPanel", &canvas);
    engine::EnsureRectTransform(root).Stretch();
    auto& ui = root.AddComponent<game::TaskUI>();
    // The button callbacks below keep this plain pointer. It stays good as long as the component
    // does, and the buttons live under the same root object that carries it.
    game::TaskUI* p = &ui;

    // Info window: the riddle, the hidden hint and the buttons.
    auto& info = AddWindow(root, "InfoWindow", {80, 380, 920, 1120});
    auto& infoPanel = PanelOf(info);
    ui.InfoWindow = info;
    Badge(infoPanel, "\xF0\x9F\x93\x9C", 920);  // scroll
    ui.TaskCounter = AddText(infoPanel, "TaskCounter", "", 40, {60, 100, 800, 50});
    auto& riddle = AddText(infoPanel, "TaskDescription", "", 58, {60, 150, 800, 360});
    ui.TaskDescription = riddle;
    // Two riddles are solved by a word of their own text.
    riddle.raycastTarget = true;
    // One trigger serves both word quests: each detector adds its own listener, so a single tap on
    // the riddle is offered to both and each checks it against its own word.
    auto& riddleTaps = riddle.gameObject().AddComponent<engine::EventTrigger>();
    using WordOf = std::string_view (*)();
    // The words are kept as functions, not strings, so each one is looked up when its detector
    // asks for it and not while the panel is built.
    const std::pair<game::TaskType, WordOf> wordQuests[] = {
        {game::TaskType::Click_WordMistake, [] { return game::Localizator::MistakeWord(); }},
        {game::TaskType::Click_Back, [] { return game::Localizator::BackWord(); }}};
    for (auto [type, word] : wordQuests) {
        auto& d = riddle.gameObject().AddComponent<game::WordTapDetector>();
        d.TaskType = type;
        // Copies the function pointer into the closure, because the loop's own variable is gone by
        // the time a tap arrives.
        d.Word = [w = word] { return w(); };
        riddleTaps.AddListener(engine::EventTriggerType::PointerClick, "onClick_Progress",
                               [dp = &d](engine::PointerEventData& e) { dp->OnClick(e); });
    }

    auto& hintBox = e.CreateObject("AdviceBox", &infoPanel);
    engine::EnsureRectTransform(hintBox).SetRect(60, 540, 800, 300);
    auto& hintBack = hintBox.AddComponent<engine::Image>();
    hintBack.color = engine::Color::Rgb(0xffe7b3);
    hintBack.cornerRadius = 32;
    hintBack.raycastTarget = false;
    auto& reveal = e.CreateObject("AdviceReveal", &hintBox);
    engine::EnsureRectTransform(reveal).Stretch();
    // The group sits on AdviceReveal, which holds the hint text alone. The box behind it and the
    // bulb are outside, so fading the group leaves them as they are.
    auto& group = reveal.AddComponent<engine::CanvasGroup>();
    auto& hint = AddText(reveal, "Advice", "", 46, {30, 20, 740, 260});
    hint.color = engine::Color::Rgb(0x7c4a03);
    ui.Advice = hint;
    // Centred in the 800 by 300 box: 330 + 70 = 400 and 80 + 70 = 150.
    auto& veil = AddPicture(hintBox, "AdviceVeil", "emoji:\xF0\x9F\x92\xA1", {330, 80, 140, 140});  // light bulb
    // The animator states hold references that are tested at every use, so a state that plays
    // after the text or the bulb has gone skips the missing one.
    engine::Ref<engine::CanvasGroup> groupRef(group);
    engine::Ref<engine::Image> veilRef(veil);
    auto& animator = info.AddComponent<engine::Animator>();
    // The closed state ignores its time and sets both ends of the effect, text invisible and bulb
    // shown. Playing it therefore also undoes an earlier reveal, which a state that only faded the
    // text would not.
    animator.AddState(ui.AdviceAnimatorClosedStateName, 0.01f, [groupRef, veilRef](float) {
        if (auto* g = groupRef.get()) g->alpha = 0;
        if (auto* v = veilRef.get()) v->gameObject().SetActive(true);
    });
    // The text's opacity follows t directly while the bulb stays for the first half. At t = 0.25
    // the text is a quarter visible with the bulb still on; from t = 0.5 the bulb is off, and at t
    // = 1 the text is fully opaque.
    animator.AddState(ui.AdviceAnimatorStateName, 0.6f, [groupRef, veilRef](float t) {
        if (auto* g = groupRef.get()) g->alpha = t;
        if (auto* v = veilRef.get()) v->gameObject().SetActive(t < 0.5f);
    });
    // Starting closed keeps the hint covered until the reveal state is asked for.
    animator.defaultState = ui.AdviceAnimatorClosedStateName;
    ui.AdviceAnimator = animator;

    // The quest that asks whether it is complete gets its YES here.
    auto& yesHolder = e.CreateObject("TaskYes", &infoPanel);
    // The detector sits on this holder, which stays active, and the button is only its
    // TaskElement. On the button itself the detector would be switched off together with the thing
    // it has to switch on.
    engine::EnsureRectTransform(yesHolder).Stretch();
    auto& yesDetector = Detector(yesHolder, game::TaskType::Click_TaskYes);
    auto& yes = AddButton(yesHolder, "YesButton", {310, 400, 300, 120}, palette::Play, T("yes"), 56, "onClick_Progress",
                          [d = &yesDetector] { d->onClick_Progress(); });
    yesDetector.CanDisableElement = true;
    yesDetector.TaskElement = &yes.gameObject();
    yes.gameObject().SetActive(false);
    // The shadow is a separate object beside the button, so turning the button off does not by
    // itself hide it at this point; without this line it could show over the riddle.
    Hide(yesHolder.Child("YesButtonShadow"));

    // Hides the window before telling TaskUI, so whatever that call opens or checks finds the
    // riddle already closed.
    auto& ok = AddButton(infoPanel, "OK_btn", {60, 900, 380, 150}, palette::Play, "OK", 64, "OnClick_CloseTutorWindow",
                         [p] {
                             Hide(p->InfoWindow.get());
                             p->OnClick_CloseTutorWindow();
                         });
    ui.OK_btn = ok.gameObject();
    auto& adviceBtn = AddButton(infoPanel, "Advice_btn", {480, 900, 380, 150}, palette::Orange, T("Advice"), 56,
                                "OnClick_Advice", [p] { p->OnClick_Advice(); });
    ui.Advice_btn = adviceBtn.gameObject();
    // Takes exactly the place of the hint button, so the two must not be shown together. The row
    // is 60 + 380 + 40 + 380 + 60 = 920, the panel's full width.
    auto& skipBtn = AddButton(infoPanel, "Skip_btn", {480, 900, 380, 150}, palette::Violet, T("Skip"), 56,
                              "OnClick_Skip", [p] { p->OnClick_Skip(); });
    ui.Skip_btn = skipBtn.gameObject();
    // Centred at 270 + 190 = 460, half the panel, which makes it overlap both OK and the
    // right-hand button. It is meant to stand there without them.
    auto& nextBtn = AddButton(infoPanel, "Next_btn", {270, 900, 380, 150}, palette::Blue, T("Next"), 56,
                              "OnClick_NextSkip", [p] { p->OnClick_NextSkip(); });
    ui.Next_btn = nextBtn.gameObject();
    // Hidden while the panel is built, before their shadows' keepers wake: hide those too.
    for (const char* name : {"Skip_btn", "Next_btn"}) Hide(infoPanel.Child(std::string(name) + "Shadow"));
    skipBtn.gameObject().SetActive(false);
    nextBtn.gameObject().SetActive(false);

    // The two advert offers; "No" refuses, which some quests ask for.
    auto offer = [&](const char* name, const std::string& text, int ads) -> engine::GameObject& {
        // Builds one offer window. The number in ads is handed to onClick_ShowADS unchanged: 1 for
        // the hint offer and 2 for the skip offer. The callbacks copy p, w and ads, since this
        // function's locals are gone when a button is pressed.
        auto& window = AddWindow(root, name, {110, 620, 860, 700});
        auto& panel = PanelOf(window);
        Badge(panel, "\xF0\x9F\x93\xBA", 860);  // television
        AddText(panel, "Text", text, 54, {50, 110, 760, 300});
        engine::GameObject* w = &window;
        AddButton(panel, "Yes", {60, 500, 350, 140}, palette::Play, T("yes"), 56,
                  "onClick_ShowADS(" + std::to_string(ads) + ")", [p, w, ads] {
                      w->SetActive(false);
                      p->onClick_ShowADS(ads);
                  });
        auto& no = AddButton(panel, "No", {450, 500, 350, 140}, palette::Grey, T("no"), 56, "Close",
                             [w] { w->SetActive(false); });
        Detector(no.gameObject(), game::TaskType::Click_NoAds);
        // Looks up the detectors at the moment of the press instead of capturing one. That is how
        // the second detector, added to the hint offer's "No" after this function returns, reports
        // too: one press there counts for both Click_NoAds and Click_NoAdvice, while the skip
        // offer's "No" counts for Click_NoAds only.
        no.onClick.AddListener("onClick_Progress", [&no] {
            for (auto* d : no.gameObject().GetComponents<game::Task_ClickEvent>()) d->onClick_Progress();
        });
        return window;
    };
    auto& adviceOffer = offer("ADSAdviceWindow", T("ADSAdvice"), 1);
    if (auto* no = PanelOf(adviceOffer).Child("No")) Detector(*no, game::TaskType::Click_NoAdvice);
    // The red portal waits in the hint offer while its quest is current.
    auto& redHolder = e.CreateObject("RedPortalHolder", &PanelOf(adviceOffer));
    // The same split as for the YES button: the holder keeps the detector active while the portal,
    // its TaskElement, starts switched off.
    engine::EnsureRectTransform(redHolder).Stretch();
    auto& redDetector = Detector(redHolder, game::TaskType::Click_RedPortal);
    auto& red = e.CreateObject("RedPortal", &redHolder);
    // Ends at 330 + 160 = 490, ten pixels above the "No" button, with the same right edge at 800.
    // Making it taller would cover the button.
    engine::EnsureRectTransform(red).SetRect(640, 330, 160, 160);
    auto& redImage = red.AddComponent<engine::Image>();
    redImage.picture = "portal/red";
    auto& redButton = red.AddComponent<engine::Button>();
    redButton.onClick.AddListener("onClick_Progress", [d = &redDetector] { d->onClick_Progress(); });
    redDetector.CanDisableElement = true;
    redDetector.TaskElement = red;
    red.SetActive(false);
    // Both fields name the same window, so hiding or showing through one is seen through the
    // other. The skip offer is wired the same way.
    ui.ADSAdviceWindow = ui.AdviceWindow = adviceOffer;
    auto& skipOffer = offer("ADSSkipWindow", T("ADSSkip"), 2);
    ui.ADSSkipWindow = ui.SkipWindow = skipOffer;

    // Done window.
    auto& done = AddWindow(root, "DoneWindow", {110, 560, 860, 820});
    auto& donePanel = PanelOf(done);
    Badge(donePanel, "\xF0\x9F\x8F\x86", 860);  // trophy
    auto& completed = AddText(donePanel, "Completed", "<b>" + T("Completed") + "</b>", 80, {50, 110, 760, 110});
    completed.color = engine::Color::Rgb(0x16a34a);
    ui.ProcentComplete = AddText(donePanel, "ProcentComplete", "", 52, {50, 240, 760, 300});
    engine::GameObject* d = &done;
    // Closes the window first, then lets TaskUI move on, and only then looks for the tutorial. The
    // search happens at the press because the tutorial is built elsewhere and may not exist, in
    // which case nothing more is done.
    AddButton(donePanel, "Next", {230, 610, 400, 150}, palette::Blue, T("Next"), 60, "OnClick_Done_Next", [p, d] {
        d->SetActive(false);
        p->OnClick_Done_Next();
        // The tutorial's last word comes once, right after the first solved quest.
        if (auto* tutorial = d->GetEngine().FindObjectOfType<game::Tutorial>()) tutorial->LastStep();
    });
    ui.DoneWindow = done;
    return &ui;
}

// ---------------------------------------------------------------- rating window

void BuildRateWindow(engine::GameObject& parent) {
    // Builds the rating window with its three faces: the star question, the comment form and the
    // thanks. Only the question starts visible; the other two are switched off at the end of their
    // sections and handed to Rate, whose methods the buttons call.
    auto& e = parent.GetEngine();
    engine::Engine::BuildScope scope(e);
    RegisterScreenPictures(e);
    auto& window = AddWindow(parent, "Rate", {90, 560, 900, 820});
    // The window is built at the moment it is wanted, so it has to be showing when this function
    // returns.
    window.SetActive(true);
    auto& rate = window.AddComponent<game::Rate>();
    game::Rate* r = &rate;
    // Both pictures must be set before the stars are made, because each star copies StarEmpty as
    // its first picture.
    rate.StarFull = "ui/star_full";
    rate.StarEmpty = "ui/star_empty";
    auto& panel = PanelOf(window);

    // Holds the question and the comment form but not the thanks, so switching this one object off
    // clears both and leaves ThanksWindow free to show.
    auto& windows = e.CreateObject("Windows", &panel);
    engine::EnsureRectTransform(windows).Stretch();
    rate.Windows = windows;

    auto& small = e.CreateObject("SmallWindow", &windows);
    engine::EnsureRectTransform(small).Stretch();
    rate.SmallWindow = small;
    Badge(small, "\xF0\x9F\x98\x8D", 900);  // smiling face with heart eyes
    AddText(small, "Question", T("rate_text"), 56, {50, 110, 800, 200});
    for (int i = 0; i < 5; ++i) {
        auto& star = e.CreateObject("Star" + std::to_string(i + 1), &small);
        // Steps of 158 for stars 150 wide leave a gap of 8. The left edges are 60, 218, 376, 534
        // and 692, so the last star ends at 842 in the 900 wide panel.
        engine::EnsureRectTransform(star).SetRect(60 + i * 158.0f, 350, 150, 150);
        auto& img = star.AddComponent<engine::Image>();
        img.picture = rate.StarEmpty;
        auto& button = star.AddComponent<engine::Button>();
        button.onClick.AddListener("OnClick_Star(" + std::to_string(i) + ")", [r, i] { r->OnClick_Star(i); });
        // The position in Stars has to equal the number passed to OnClick_Star, so the stars must
        // be added from left to right: index 0 is one star, index 4 is five.
        rate.Stars.push_back(img);
        // Only the fifth star carries the quest detector; it gets a second listener beside the
        // ordinary star handler, so a press both rates and reports.
        if (i == 4) {
            auto& d = Detector(star, game::TaskType::Click_RateFive);
            button.onClick.AddListener("onClick_Progress", [dp = &d] { dp->onClick_Progress(); });
        }
    }
    AddButton(small, "Later", {250, 600, 400, 140}, palette::Grey, T("later"), 54, "OnClick_Destroy",
              [r] { r->OnClick_Destroy(); });

    auto& big = e.CreateObject("BigWindow", &windows);
    engine::EnsureRectTransform(big).Stretch();
    rate.BigWindow = big;
    Badge(big, "\xE2\x9C\x8F\xEF\xB8\x8F", 900);  // pencil
    auto& box = e.CreateObject("Comment", &big);
    engine::EnsureRectTransform(box).SetRect(60, 120, 780, 300);
    auto& boxImage = box.AddComponent<engine::Image>();
    boxImage.color = engine::Color::White();
    boxImage.cornerRadius = 28;
    auto& placeholder = AddText(box, "Placeholder", T("comment"), 46, {30, 20, 720, 80}, engine::TextAlign::UpperLeft);
    placeholder.color = palette::Grey;
    // Read each time the window is built, so the address shown is the one the settings hold at
    // that time.
    const auto settings = game::StoreSettings::Load(e);
    AddText(big, "FeedbackAddress", settings.FeedbackAddress, 40, {60, 440, 780, 60});
    AddButton(big, "Send", {60, 600, 460, 140}, palette::Blue, T("send"), 54, "OnClick_Send", [r] { r->OnClick_Send(); });
    AddButton(big, "Close", {560, 600, 280, 140}, palette::Grey, T("Close"), 50, "OnClick_Destroy",
              [r] { r->OnClick_Destroy(); });
    big.SetActive(false);

    auto& thanks = e.CreateObject("ThanksWindow", &panel);
    engine::EnsureRectTransform(thanks).Stretch();
    rate.ThanksWindow = thanks;
    Badge(thanks, "\xF0\x9F\x92\x8C", 900);  // love letter
    AddText(thanks, "Sent", "<b>" + T("sended") + "</b>", 66, {50, 200, 800, 200});
    AddButton(thanks, "Close", {250, 600, 400, 140}, palette::Blue, T("Close"), 54, "OnClick_Destroy",
              [r] { r->OnClick_Destroy(); });
    thanks.SetActive(false);
}

// ---------------------------------------------------------------- quest button

engine::GameObject& AddQuestButton(engine::GameObject& canvas, float x, float y) {
    // The root object takes the presses, Attention is the glow and BtnImg groups the visible
    // parts. All three go to TaskButtonSwitcher, so the pieces it controls are separate from the
    // object that carries it.
    auto& e = canvas.GetEngine();
    constexpr float kSize = 190;
    auto& obj = e.CreateObject("QuestButton", &canvas);
    engine::EnsureRectTransform(obj).SetRect(x, y, kSize, kSize);
    auto& hit = obj.AddComponent<engine::Image>();
    hit.color = engine::Color::Clear();  // takes the presses; the face below shows
    auto& button = obj.AddComponent<engine::Button>();

    auto& attention = e.CreateObject("Attention", &obj);
    // Reaches 25 pixels past the button on each side, 240 across. The corner radius of 120 is half
    // of that, which makes it a circle; the two must change together.
    engine::EnsureRectTransform(attention).SetRect(-25, -25, kSize + 50, kSize + 50);
    auto& glow = attention.AddComponent<engine::Image>();
    glow.color = engine::Color::Rgb(0xffd54a, 0.55f);
    glow.cornerRadius = (kSize + 50) / 2;
    glow.raycastTarget = false;
    auto& pulse = attention.AddComponent<engine::Animator>();
    engine::GameObject* a = &attention;
    pulse.AddState(
        "Pulse", 0.9f, [a](float t) {
            // Swings between 0.75 and 1.05: t = 0 gives 0.9, t = 0.25 gives 1.05 and t = 0.75
            // gives 0.75. One run of t from 0 to 1 is a full sine wave, so it ends at the scale it
            // began with and repeats without a jump.
            const float s = 0.9f + 0.15f * std::sin(t * 6.2831853f);
            a->transform.localScale = {s, s, 1};
        },
        true);
    pulse.defaultState = "Pulse";
    attention.SetActive(false);

    auto& img = e.CreateObject("BtnImg", &obj);
    engine::EnsureRectTransform(img).Stretch();
    auto& shadow = AddPicture(img, "Shadow", "", {0, 12, kSize, kSize});
    shadow.color = {0, 0, 0, 0.28f};
    shadow.cornerRadius = kSize / 2;
    auto& face = AddPicture(img, "Face", "", {0, 0, kSize, kSize});
    face.color = palette::Gold;
    face.cornerRadius = kSize / 2;
    // The root's own image is fully transparent, so a press effect on it would not be seen; the
    // gold face shows it instead.
    button.targetGraphic = &face;
    AddPicture(img, "Icon", "emoji:\xF0\x9F\x93\x9C", {35, 35, kSize - 70, kSize - 70});  // scroll

    auto& switcher = obj.AddComponent<game::TaskButtonSwitcher>();
    switcher.TaskButton = button;
    switcher.BtnImg = img;
    switcher.Attention = attention;
    game::TaskButtonSwitcher* sw = &switcher;
    // One press does three things: resets the switcher's timer, opens the current riddle and
    // reports to the tutorial. The panel and the tutorial are searched for at the press, not
    // captured here, so the button may be built before either exists, and an absent one is
    // skipped.
    button.onClick.AddListener("OnClick_ResetTimer", [sw] { sw->OnClick_ResetTimer(); });
    button.onClick.AddListener("onClick_OpenCurrentTaskInfo", [&e] {
        if (auto* panel = e.FindObjectOfType<game::TaskUI>()) panel->OpenInfoWindow();
    });
    button.onClick.AddListener("Tutorial.OnClick_Step(1)", [&e] {
        if (auto* tutorial = e.FindObjectOfType<game::Tutorial>()) tutorial->OnClick_Step(1);
    });
    return obj;
}

// ---------------------------------------------------------------- all-solved window

void AddTasklessWindow(engine::GameObject& canvas) {
    // The component sits on a holder around the window, not on the window, so closing the window
    // leaves the component active.
    auto& e = canvas.GetEngine();
    auto& holder = e.CreateObject("Taskless", &canvas);
    engine::EnsureRectTransform(holder).Stretch();
    auto& taskless = holder.AddComponent<game::TasklessWindow>();
    auto& window = AddWindow(holder, "TasklessWindow", {100, 560, 880, 820});
    auto& panel = PanelOf(window);
    Badge(panel, "\xF0\x9F\x8E\x89", 880);  // party popper
    AddText(panel, "Text", T("TaskLess"), 54, {50, 110, 780, 400});
    taskless.Window = window;
    // Passed as a function, so the rating window is not built until TasklessWindow asks for it and
    // under the parent it chooses.
    taskless.RateWindow = [](engine::GameObject& parent) { BuildRateWindow(parent); };
    game::TasklessWindow* t = &taskless;
    engine::GameObject* w = &window;
    AddButton(panel, "Rate", {60, 600, 420, 140}, palette::Orange, T("Rate"), 54, "OnClick_RteWindow", [t, w] {
        // Closed before the rating window is requested, so the two are not stacked.
        w->SetActive(false);
        t->OnClick_RteWindow();
    });
    AddButton(panel, "Close", {520, 600, 300, 140}, palette::Grey, T("Close"), 50, "Close", [w] { w->SetActive(false); });
}

// ---------------------------------------------------------------- tutorials

namespace {

// A speech bubble at `r` with a pointing hand; it lets presses through to what it points at.
engine::GameObject& Bubble(engine::GameObject& parent, const std::string& name, const std::string& text, engine::Rect r,
                           const char* hand, engine::Rect handRect) {
    auto& e = parent.GetEngine();
    auto& step = e.CreateObject(name, &parent);
    // The step fills its parent, so r and handRect are both measured from the parent's corner. The
    // hand is a sibling of the bubble for the same reason; as its child it would be offset by the
    // bubble's position.
    engine::EnsureRectTransform(step).Stretch();
    auto& box = e.CreateObject("Bubble", &step);
    engine::EnsureRectTransform(box).SetRect(r.x, r.y, r.w, r.h);
    auto& img = box.AddComponent<engine::Image>();
    img.color = palette::Panel;
    img.cornerRadius = 40;
    img.raycastTarget = false;
    // Keeps 30 pixels free at the sides and 20 at top and bottom: a bubble of 800 by 260 gets a
    // text area of 740 by 220.
    AddText(box, "Text", text, 50, {30, 20, r.w - 60, r.h - 40});
    // Null means a bubble without a hand, and handRect is then ignored.
    if (hand) AddPicture(step, "Hand", std::string("emoji:") + hand, handRect);
    // Steps start hidden; Tutorial gets them through StepsObj.
    step.SetActive(false);
    return step;
}

}  // namespace

// Builds both tutorials on one canvas: the guided steps, then the three windows of Tutorial2. A
// step's number is its place in StepsObj, so the order of the calls below is the order of the
// steps, and inserting one renumbers those after it. The caller gets the guided tutorial;
// Tutorial2 stays reachable through its object.
game::Tutorial& AddTutorials(engine::Engine& e) {
    constexpr const char* kDown = "\xF0\x9F\x91\x87";  // backhand index pointing down
    auto& canvasObj = e.CreateObject("TutorialCanvas");
    canvasObj.AddComponent<engine::Canvas>().sortingOrder = 10;

    auto& steps = e.CreateObject("Tutorial", &canvasObj);
    engine::EnsureRectTransform(steps).Stretch();
    auto& tutorial = steps.AddComponent<game::Tutorial>();
    auto add = [&](const std::string& key, engine::Rect r, const char* hand, engine::Rect handRect) {
        // The size is read before the new step is added, so the first bubble is named "Step0" and
        // each name matches the step's index.
        tutorial.StepsObj.push_back(Bubble(steps, "Step" + std::to_string(tutorial.StepsObj.size()), T(key), r, hand, handRect));
    };
    add("Tutorial 0", {140, 1180, 800, 260}, kDown, {790, 1440, 150, 150});
    // Aims at OK in the info window, whose top left corner is at 80 + 60 = 140 across and 380 +
    // 900 = 1280 down. The hand spans 210 to 360 and reaches down to 1300, just onto the button.
    // Moving that window or button means moving this hand as well.
    add("Tutorial 1", {140, 40, 800, 230}, kDown, {210, 1150, 150, 150});
    add("Tutorial 2", {230, 140, 800, 170}, kDown, {465, 330, 150, 150});
    add("Tutorial 3", {230, 140, 800, 170}, kDown, {465, 330, 150, 150});
    // Down at the elephant risen out of the blue portal.
    add("Tutorial 4", {230, 140, 800, 170}, kDown, {465, 330, 150, 150});

    // The last step waits for the player's "Got this".
    auto& last = AddWindow(steps, "LastStep", {100, 600, 880, 720});
    auto& panel = PanelOf(last);
    Badge(panel, "\xF0\x9F\xA7\xA0", 880);  // brain
    AddText(panel, "Text", T("Tutorial 5"), 52, {50, 110, 780, 380});
    game::Tutorial* t = &tutorial;
    AddButton(panel, "GotThis", {240, 520, 400, 140}, palette::Play, T("Tutorial 6"), 54, "OnClick_Done",
              [t] { t->OnClick_Done(); });
    // Has to follow the five bubbles, which gives it index 5, the last step.
    tutorial.StepsObj.push_back(last);

    // A sibling of the guided steps, not a child, so hiding those does not hide these windows.
    auto& windows = e.CreateObject("Tutorial2", &canvasObj);
    engine::EnsureRectTransform(windows).Stretch();
    auto& tutorial2 = windows.AddComponent<game::Tutorial2>();
    // The two arrays are read side by side with the same index, and the loop's bound of 3 must
    // match their length. Index 0 pairs "Tutorial 7" with the first picture.
    const char* keys[] = {"Tutorial 7", "Tutorial 8", "Tutorial 9"};
    const char* pictures[] = {"\xF0\x9F\x93\xB3", "\xE2\x99\xBE\xEF\xB8\x8F", "\xF0\x9F\x94\x8D"};  // vibration, infinity, magnifier
    for (int i = 0; i < 3; ++i) {
        auto& window = AddWindow(windows, "TutorWindow" + std::to_string(i), {100, 640, 880, 640});
        auto& wp = PanelOf(window);
        Badge(wp, pictures[i], 880);
        AddText(wp, "Text", T(keys[i]), 52, {50, 110, 780, 300});
        // A new pointer in every round, copied by the callback, so each button closes its own
        // window.
        engine::GameObject* w = &window;
        AddButton(wp, "GotThis", {240, 450, 400, 140}, palette::Play, T("Tutorial 6"), 54, "Close",
                  [w] { w->SetActive(false); });
        tutorial2.TutorialWindows.push_back(window);
    }
    return tutorial;
}

void AddQuietQuests(engine::GameObject& parent) {
    auto& obj = parent.GetEngine().CreateObject("QuietQuests", &parent);
    // Has no size because it shows nothing and takes no presses; it exists to carry the two quest
    // components.
    engine::EnsureRectTransform(obj).SetRect(0, 0, 0, 0);
    obj.AddComponent<game::WaitTask>();
    auto& hide = obj.AddComponent<game::AplicationEventTask>();
    hide.TaskType = game::TaskType::HideExit_Hide;
    // Picks the one app event that counts for this quest, in step with the TaskType set above.
    hide.EventType = game::TaskAplicationEventType::Hide;
    hide.progressI = 0;
}

}  // namespace scenes
