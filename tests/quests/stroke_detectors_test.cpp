/*
 * Plays pointer strokes over boxes on a canvas and checks whether the touch detectors solve the
 * current quest. StrokeWorld prepares the store so that the wanted quest comes up first, then
 * places the boxes and feeds the input frame by frame. The tests start the world, add the
 * detectors, run one frame and only then stroke. Each table row gets a world of its own, so no
 * progress leaks from one case into the next.
 */
#include "support/game/quest_world.h"

#include "quests/RubDetector.h"
#include "quests/StrokeTouch.h"

#include "engine/store/MemoryPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gametest;
using game::TaskManager;
using game::TaskType;

namespace {

struct StrokeWorld : QuestWorld {
    explicit StrokeWorld(TaskType current) : QuestWorld(Store(current)) {}
    // Static because it runs to build the base class argument, before the object itself exists.
    static std::unique_ptr<engine::IPrefs> Store(TaskType current) {
        auto prefs = std::make_unique<engine::MemoryPrefs>();
        for (auto t : OfferedOrder()) {
            // Only the quests ahead of the wanted one are marked solved: for Click_Unicorn, the
            // fourth, that is three keys. A type outside the offered order would mark them all and
            // leave no current quest.
            if (t == current) break;
            prefs->SetInt(TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(t)), 1);
        }
        return prefs;
    }
    engine::GameObject& Box(const char* name, engine::Rect r) {
        // The canvas is made on the first call and shared by later boxes.
        if (!canvas) {
            canvas = &engine->CreateObject("Canvas");
            canvas->AddComponent<engine::Canvas>();
            engine::EnsureRectTransform(*canvas).SetRect(0, 0, 1080, 1920);
        }
        auto& obj = engine->CreateObject(name, canvas);
        engine::EnsureRectTransform(obj).SetRect(r.x, r.y, r.w, r.h);
        return obj;
    }
    // A stroke: down at the first point, one frame per further point, up after the last.
    void Stroke(const std::vector<engine::Vec2>& points) {
        auto& in = engine->input();
        // The list must hold at least one point, as front() on an empty vector is undefined.
        in.PointerDown(points.front());
        Frames(1);
        for (size_t i = 1; i < points.size(); ++i) {
            in.PointerMove(points[i]);
            Frames(1);
        }
        in.PointerUp();
        Frames(1);
    }
    bool Done() { return Manager().TaskIsDone(); }
    engine::GameObject* canvas = nullptr;
};

}  // namespace

TEST(RubDetectorTest, BackAndForthOverTheObjectSolvesATapOrOnePassDoesNot) {
    struct Case {
        const char* what;
        std::vector<engine::Vec2> stroke;
        bool solves;
    };
    // The box spans 390 to 690 across and 500 to 800 in y. A rub needs both a turn and enough
    // length: 150 out and 150 back make 300 and solve, 149.5 each way make 299 and do not. The
    // diagonal covers about 410 without turning, so length alone is not enough.
    const Case cases[] = {
        {"rub started off the object", {{540, 1000}, {420, 650}, {660, 650}, {420, 650}, {660, 650}}, true},
        {"one turn over 300 px", {{450, 650}, {600, 650}, {450, 650}}, true},
        {"up and down", {{540, 520}, {540, 780}, {540, 520}}, true},
        {"one turn just short of 300 px", {{450, 650}, {599.5f, 650}, {450, 650}}, false},
        {"one long diagonal pass", {{395, 505}, {540, 650}, {685, 795}}, false},
        {"tap", {{540, 650}, {540, 650}}, false},
        {"one long pass", {{400, 650}, {500, 650}, {600, 650}, {680, 650}}, false},
        {"rub beside the object", {{100, 650}, {300, 650}, {100, 650}, {300, 650}, {100, 650}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StrokeWorld w(TaskType::Click_Unicorn);
        w.Start();
        w.Box("Unicorn", {390, 500, 300, 300}).AddComponent<game::RubDetector>().TaskType = TaskType::Click_Unicorn;
        w.Frames(1);
        w.Stroke(c.stroke);
        EXPECT_EQ(w.Done(), c.solves);
    }
}

TEST(RubDetectorTest, OnlyTheCurrentQuestIsRubbed) {
    StrokeWorld w(TaskType::Click_Unicorn);
    w.Start();
    w.Box("Leg", {390, 500, 300, 300}).AddComponent<game::RubDetector>().TaskType = TaskType::Click_Leg;
    w.Frames(1);
    // Long enough and with turns, so only the detector's quest type keeps it from solving
    // anything.
    w.Stroke({{420, 650}, {660, 650}, {420, 650}, {660, 650}});
    EXPECT_FALSE(w.Done());
    EXPECT_EQ(w.Manager().GetCurrentTaskType(), TaskType::Click_Unicorn);
}

TEST(StrokeTouchTest, OneStrokeMustCrossBothPortals) {
    struct Case {
        const char* what;
        std::vector<std::vector<engine::Vec2>> strokes;
        bool solves;
    };
    // The upper box covers y 560 to 1060 and the lower 1160 to 1610. The last row touches both,
    // but lifting the pointer in between drops the first portal's step.
    const Case cases[] = {
        {"down across both", {{{540, 700}, {540, 1000}, {540, 1300}}}, true},
        {"only the upper", {{{540, 700}, {540, 900}}}, false},
        {"each in its own stroke", {{{540, 700}, {540, 900}}, {{540, 1300}, {540, 1400}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StrokeWorld w(TaskType::Swipe_portalsSwipe);
        w.Start();
        auto& up = w.Box("UpPortal", {290, 560, 500, 500}).AddComponent<game::StrokeTouch>();
        // Each portal fills one step of the two-step quest, so the two indexes must differ.
        up.progressI = 0;
        auto& down = w.Box("DownPortal", {315, 1160, 450, 450}).AddComponent<game::StrokeTouch>();
        down.progressI = 1;
        w.Frames(1);
        for (const auto& s : c.strokes) w.Stroke(s);
        EXPECT_EQ(w.Done(), c.solves);
    }
}
