// The quest panel as the player sees it, with the fonts the screens draw with: every offered
// quest's riddle, hint and answer fit its boxes in both languages (a text that spills is cut
// off mid-sentence), and a button the panel hides takes its shadow with it.
#include "contracts/Dummies.h"
#include "hosts/desktop/SceneDraw.h"
#include "quests/TaskType.h"
#include "quests/TaskUI.h"
#include "scenes/TaskPanelView.h"
#include "texts/Localizator.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::Language;
using game::Localizator;

// The height `t` needs once best fit has chosen its size, against the height it has.
void ExpectFits(engine::Text& t, const std::string& key, const std::string& text) {
    t.text = text;
    const float size = t.fontSize;
    t.fontSize = t.EffectiveFontSize();
    const auto box = engine::ScreenRect(t.gameObject());
    ASSERT_TRUE(box);
    EXPECT_LE(t.PreferredHeight(), box->h) << key << " (" << t.language << ") spills at " << t.fontSize << " px: " << text;
    t.fontSize = size;
}

TEST(QuestTextsFit, EveryOfferedQuestsRiddleHintAndAnswerFitThePanelInBothLanguages) {
    for (auto [language, code] : {std::pair{Language::ENG, "en"}, std::pair{Language::RUS, "ru"}}) {
        engine::Engine e;
        desktop::InstallFonts(e);
        e.container().BindInstance<contracts::IAdsService>(std::make_shared<contracts::AdsDummy>());
        auto& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        auto* panel = dynamic_cast<game::TaskUI*>(scenes::BuildTaskPanel(canvas));
        ASSERT_TRUE(panel && panel->InfoWindow && panel->TaskDescription && panel->Advice);
        panel->InfoWindow->SetActive(true);
        auto& riddleText = *panel->TaskDescription;
        auto& hintText = *panel->Advice;
        riddleText.language = hintText.language = code;
        for (auto type : game::kFixedTaskOrder) {
            if (!game::TaskStepCount(type)) continue;
            const std::string name = game::TaskTypeName(type);
            ExpectFits(riddleText, "Description" + name, Localizator::GetTextValue(language, "Description" + name));
            // The hint box shows the hint, and the answer after a paid skip.
            ExpectFits(hintText, "Advice" + name, Localizator::GetTextValue(language, "Advice" + name));
            ExpectFits(hintText, "Answer" + name, Localizator::GetTextValue(language, "Answer" + name));
        }
    }
}

TEST(QuestPanelView, AButtonThePanelHidesOrShowsTakesItsShadowAlong) {
    engine::Engine e;
    e.container().BindInstance<contracts::IAdsService>(std::make_shared<contracts::AdsDummy>());
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto* panel = dynamic_cast<game::TaskUI*>(scenes::BuildTaskPanel(canvas));
    ASSERT_TRUE(panel && panel->InfoWindow);
    auto& info = *panel->InfoWindow->Child("Panel");
    auto expectShadowsFollow = [&](const char* when) {
        auto* yes = info.Child("TaskYes");
        ASSERT_TRUE(yes);
        for (auto [holder, name] : {std::pair{&info, "OK_btn"}, {&info, "Advice_btn"}, {&info, "Skip_btn"},
                                    {&info, "Next_btn"}, {yes, "YesButton"}}) {
            auto* button = holder->Child(name);
            auto* shadow = holder->Child(std::string(name) + "Shadow");
            ASSERT_TRUE(button && shadow) << name;
            EXPECT_EQ(engine::IsVisible(*shadow), button->activeSelf()) << name << "'s shadow " << when;
        }
    };
    panel->OpenInfoWindow();
    e.Frame(1.0 / 60);
    expectShadowsFollow("with the riddle open");
    panel->AdsCallBack_Advice();  // the hint bought: the skip button takes the hint button's place
    e.Frame(1.0 / 60);
    expectShadowsFollow("after the hint");
    panel->AdsCallBack_Skip();  // the skip bought: only the way on is left
    e.Frame(1.0 / 60);
    expectShadowsFollow("after the skip");
}

}  // namespace
