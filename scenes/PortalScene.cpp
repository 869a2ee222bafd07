// Sections: pictures, objects of the portals, the finger bar, the battery and offers,
// the figure-of-eight zones, the scene.
#include "scenes/PortalScene.h"

#include "portal/DragDetector.h"
#include "portal/Game.h"
#include "quests/DrawEight.h"
#include "quests/DrawEightTrigger.h"
#include "quests/RubDetector.h"
#include "quests/StrokeTouch.h"
#include "quests/Task_ClickEvent.h"
#include "quests/Tutorial.h"
#include "scenes/GameScene.h"
#include "scenes/Look.h"
#include "scenes/TaskPanelView.h"
#include "scenes/SplashView.h"
#include "texts/Localizator.h"

#include "engine/physics/Collider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TrailRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace scenes {
namespace {

using game::TaskType;

// ---------------------------------------------------------------- pictures

uint32_t Pack(float r, float g, float b, float a) {
    // Clamping must come before the shift. The active plate's red can reach 1.0 + 0.25 = 1.25,
    // which scales to 319; that no longer fits in eight bits and would spill into the alpha byte.
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

struct Shade {
    float r, g, b;
};

// A rounded plate lit from the top with a bright rim; `glow` adds a soft halo inside.
void PaintPlate(std::vector<uint32_t>& px, int w, int h, Shade top, Shade bottom, Shade rim, float glow) {
    // Follows the shorter side: a 96 by 80 plate gets corners of 17.6 pixels, the 64 by 256 bar
    // 14.08.
    const float radius = std::min(w, h) * 0.22f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The nearest point of the plate's inner rectangle, inset by the radius. The distance
            // to it is 0 in the middle and grows towards the outline, so a single test handles
            // straight sides and round corners alike.
            float cx = std::clamp(x + 0.5f, radius, w - radius), cy = std::clamp(y + 0.5f, radius, h - radius);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > radius) {
                px[y * w + x] = 0;
                continue;
            }
            // The last pixel fades out to soften the outline. In the middle of the left side the
            // first pixel is 0.5 inside, giving half alpha; the second is 1.5 inside and is
            // opaque.
            float edge = std::clamp(radius - d, 0.0f, 1.0f);
            float t = static_cast<float>(y) / (h - 1);
            // Pixels less than 5 inside the outline take the flat rim colour, which replaces both
            // gradient and halo.
            float border = (radius - d) < 5 ? 1.0f : 0.0f;
            float nx = (x + 0.5f) / w - 0.5f, ny = (y + 0.5f) / h - 0.5f;
            // Equals `glow` at the centre and falls off towards the sides. Blue receives 0.6 of
            // it, which makes the light slightly warm.
            float halo = glow * std::exp(-(nx * nx + ny * ny) * 6);
            float r = top.r + (bottom.r - top.r) * t + halo, g = top.g + (bottom.g - top.g) * t + halo,
                  b = top.b + (bottom.b - top.b) * t + halo * 0.6f;
            if (border > 0) r = rim.r, g = rim.g, b = rim.b;
            px[y * w + x] = Pack(r, g, b, edge);
        }
}

void RegisterPlayPictures(engine::Engine& e) {
    RegisterSplashPictures(e);
    auto& pics = e.Get<engine::UiSystem>().pictures();
    // One name stands for the five pictures registered below. The splash pictures are requested
    // before this test, so they do not depend on it.
    if (pics.Find("play/plate_active")) return;
    pics.Register("play/plate_closed", {96, 80, [](auto& px, int w, int h) {
                                            PaintPlate(px, w, h, {0.28f, 0.26f, 0.36f}, {0.18f, 0.16f, 0.25f},
                                                       {0.42f, 0.40f, 0.5f}, 0);
                                        }});
    pics.Register("play/plate_inactive", {96, 80, [](auto& px, int w, int h) {
                                              PaintPlate(px, w, h, {0.45f, 0.30f, 0.85f}, {0.30f, 0.18f, 0.62f},
                                                         {0.7f, 0.6f, 1.0f}, 0.1f);
                                          }});
    pics.Register("play/plate_active", {96, 80, [](auto& px, int w, int h) {
                                            PaintPlate(px, w, h, {1.0f, 0.80f, 0.30f}, {0.95f, 0.55f, 0.12f},
                                                       {1.0f, 0.95f, 0.7f}, 0.25f);
                                        }});
    pics.Register("play/bar", {64, 256, [](auto& px, int w, int h) {
                                   PaintPlate(px, w, h, {0.20f, 0.12f, 0.42f}, {0.13f, 0.08f, 0.30f},
                                              {0.55f, 0.45f, 0.95f}, 0.05f);
                               }});
    pics.Register("play/backdrop", {270, 480, [](auto& px, int w, int h) {
                                        // Night sky with faint stars and two glows where the portals sit.
                                        for (int y = 0; y < h; ++y)
                                            for (int x = 0; x < w; ++x) {
                                                float t = static_cast<float>(y) / (h - 1);
                                                float nx = (x + 0.5f) / w - 0.5f;
                                                // The glow centres match the portals on the 1920
                                                // high canvas: 0.42 is about 806, near the upper
                                                // portal's centre at 810, and 0.66 is about 1267,
                                                // near the lower one's at 1285. This one adds mostly
                                                // blue, the next one red. Moving a portal means
                                                // moving its glow.
                                                float g1 = std::exp(-(nx * nx + std::pow(t - 0.42f, 2.0f)) * 30) * 0.25f;
                                                float g2 = std::exp(-(nx * nx + std::pow(t - 0.66f, 2.0f)) * 30) * 0.22f;
                                                uint32_t hsh = static_cast<uint32_t>(x * 73856093 ^ y * 19349663);
                                                float star = (hsh % 997) == 0 ? 0.6f : 0.0f;
                                                px[y * w + x] = Pack(0.09f + 0.05f * t + g2 + star, 0.06f + 0.03f * t + g1 * 0.5f + star,
                                                                     0.22f + 0.12f * t + g1 + star, 1);
                                            }
                                    }});
}

// ---------------------------------------------------------------- objects of the portals

struct PortalThing {
    const char* name;
    const char* emoji;  // UTF-8
    // Goes to the thing's Task_ClickEvent, and for a rubbed thing to its RubDetector as well.
    TaskType type;
    int step;  // the tap's step, or kStepNotSet for things solved some other way
    // Asks AddThing for a gold counter label on the screen; of the things listed here, Ten has
    // one.
    bool counter = false;
    // Adds a RubDetector. These things carry kNone as their step, so the solving is left to the
    // rubbing and not to the tap.
    bool rubbed = false;
};

constexpr int kNone = game::kStepNotSet;

// Upper portal: first the fingers' own things (index = finger), then the categories' things.
const PortalThing kUpThings[] = {
    {"Finger", "\xE2\x98\x9D\xEF\xB8\x8F", TaskType::Click_Money, kNone},                  // index pointing up
    {"ThumbsUp", "\xF0\x9F\x91\x8D", TaskType::Click_BigPalm, 0},                          // thumbs up
    {"MechanicalArm", "\xF0\x9F\xA6\xBE", TaskType::Click_CyborgHand, 0},                  // mechanical arm
    {"DarkFinger", "\xF0\x9F\x91\x86\xF0\x9F\x8F\xBF", TaskType::Click_DarkSkinFinger, 0},  // dark-skinned finger
    {"RingFinger", "\xF0\x9F\x92\x8D", TaskType::Click_BloodFinger, 0},                    // ring
    {"Dice", "\xF0\x9F\x8E\xB2", TaskType::Click_Money, kNone},                            // the random finger's own
    {"Elephant", "\xF0\x9F\x90\x98", TaskType::Click_Elephant, 0},
    {"Kitten", "\xF0\x9F\x90\xB1", TaskType::Click_Cat, 0},
    {"Unicorn", "\xF0\x9F\xA6\x84", TaskType::Click_Unicorn, kNone, false, true},  // rubbed, not tapped
    {"King", "\xF0\x9F\xA4\xB4", TaskType::Click_Leader, 0},
    {"Corn", "\xF0\x9F\x8C\xBD", TaskType::Click_Corn, 0},
    {"IceCream", "\xF0\x9F\x8D\xA6", TaskType::Click_IceCream, 0},
    {"Tea", "\xF0\x9F\x8D\xB5", TaskType::Click_Tea, 0},
    {"Shaker", "\xF0\x9F\x8D\xB8", TaskType::Shake_Shaker, kNone},
    {"Rainbow", "\xF0\x9F\x8C\x88", TaskType::Click_Rainbow, 0},
    {"Device", "\xF0\x9F\x94\xA6", TaskType::Click_MansInBlackDevice, 0},
    {"Phone", "\xF0\x9F\xA4\xB3", TaskType::Click_MobileTarrowind, 0},
    {"Leg", "\xF0\x9F\xA6\xB5", TaskType::Click_Leg, kNone, false, true},
    {"LadyHand", "\xF0\x9F\x92\x85", TaskType::Shake_LadyPalm, kNone},
    {"SkeletonArm", "\xF0\x9F\xA6\xB4", TaskType::Shake_SkeletArm, kNone},
};
// Also the boundary inside kUpThings: indices 0 to 5 belong to the bar's buttons and 6 onwards to
// the categories. Another finger has to go in before the dice, which must stay last of the group,
// and it shifts the indices in kCategories by one.
constexpr int kFingerCount = 6;  // the first six things; the last finger is the random one

// The order here becomes the index in both ObjectsDown and yDownPos.
const PortalThing kDownThings[] = {
    {"Money", "\xF0\x9F\x92\xB0", TaskType::Click_Money, 0},
    {"Ten", "\xF0\x9F\x94\x9F", TaskType::Click_10OnDownPortal, 0, true},
    {"Owl", "\xF0\x9F\xA6\x89", TaskType::AccelerometerClick_Owl, kNone},
    {"Mushroom", "\xF0\x9F\x8D\x84", TaskType::Click_Money, kNone},
    {"Balloon", "\xF0\x9F\x8E\x88", TaskType::Click_Money, kNone},
};

struct Category {
    const char* name;
    const char* emoji;
    // Indices into kUpThings, so reordering that table breaks them silently. In {7, 6, 8, 9} they
    // stand for the kitten, the elephant, the unicorn and the king.
    std::vector<int32_t> things;
};

// The first category's second thing is the elephant: the first press in a fresh game shows it.
const Category kCategories[] = {
    {"Animals", "\xF0\x9F\x90\xBE", {7, 6, 8, 9}},
    {"Food", "\xF0\x9F\x8D\x94", {10, 11, 12, 13}},
    {"Wonders", "\xE2\x9C\xA8", {14, 15, 16, 17, 18, 19}},
};

// Canvas pixels, unlike kRise below, which is in world units.
constexpr float kThingSize = 300;
constexpr float kRise = 1.75f;  // world units the things rise to, out of their portal

// Creates one hidden thing inside a portal's mask, resting at `restY` just beyond the mask's edge.
// The picture, the task detector and the button sit on the same object, so a tap on the picture
// goes through the button to onClick_Progress. A rubbed thing gets a RubDetector with the same
// task type in addition.
engine::GameObject& AddThing(engine::GameObject& mask, const PortalThing& t, bool upper, float restY,
                             engine::GameObject& counterParent) {
    auto& e = mask.GetEngine();
    auto& obj = e.CreateObject(t.name, &mask);
    auto& rt = engine::EnsureRectTransform(obj);
    // Upper things hang from their top edge below the mask's bottom line and rise up; lower
    // things stand on their bottom edge above the mask's top line and come down.
    rt.anchorMin = rt.anchorMax = upper ? engine::Vec2{0.5f, 1} : engine::Vec2{0.5f, 0};
    // Y runs downwards here. For an upper thing, anchor 1 is the mask's bottom line and pivot 0
    // the thing's own top edge, so at offset 0 it lies just outside the mask. Anchor and pivot
    // have to change together.
    rt.pivot = upper ? engine::Vec2{0.5f, 0} : engine::Vec2{0.5f, 1};
    rt.sizeDelta = {kThingSize, kThingSize};
    game::Game::SetUnitPosition(obj, {0, restY, 0});
    auto& img = obj.AddComponent<engine::Image>();
    img.picture = std::string("emoji:") + t.emoji;
    img.preserveAspect = true;
    auto& detector = obj.AddComponent<game::Task_ClickEvent>();
    detector.TaskType = t.type;
    detector.progressI = t.step;
    if (t.counter) {
        detector.useCounter = true;
        // The label is placed under `counterParent` and not under the thing, so the mask does not
        // clip it and it is not hidden along with the thing.
        auto& counter = engine::AddLabel(counterParent, std::string(t.name) + "Counter", "", 110, palette::Gold,
                                         engine::Rect{700, 1330, 300, 150});
        detector.CounterTxt = counter;
    }
    if (t.rubbed) {
        auto& rub = obj.AddComponent<game::RubDetector>();
        rub.TaskType = t.type;
    }
    auto& button = obj.AddComponent<engine::Button>();
    game::Task_ClickEvent* d = &detector;
    button.onClick.AddListener("onClick_Progress", [d] { d->onClick_Progress(); });
    // Things start out hidden, whichever portal they belong to; the caller stores the returned
    // object in the game's list.
    obj.SetActive(false);
    return obj;
}

// A rectangle that clips its children. Its edge is the line at which a thing starts to show, which
// is why the masks end on the portals' middle lines.
engine::GameObject& AddMask(engine::GameObject& parent, const char* name, engine::Rect r) {
    auto& mask = parent.GetEngine().CreateObject(name, &parent);
    engine::EnsureRectTransform(mask).SetRect(r.x, r.y, r.w, r.h);
    mask.AddComponent<engine::RectMask2D>();
    return mask;
}

// A portal picture that takes presses and releases.
void AddPortal(engine::GameObject& parent, const char* name, const char* picture, engine::Rect r, const char* down,
               const char* up, std::function<void()> onDown, std::function<void()> onUp) {
    auto& img = AddPicture(parent, name, picture, r);
    // AddPicture switches presses off, so they must be enabled again or the trigger below would
    // receive nothing.
    img.raycastTarget = true;
    auto& trigger = img.gameObject().AddComponent<engine::EventTrigger>();
    // The listener holds its own copy of the callback, so the caller's function object may go
    // away.
    trigger.AddListener(engine::EventTriggerType::PointerDown, down, [onDown](auto&) { onDown(); });
    trigger.AddListener(engine::EventTriggerType::PointerUp, up, [onUp](auto&) { onUp(); });
}

// ---------------------------------------------------------------- the finger bar

constexpr float kBarWidth = 300;
constexpr float kBarTop = 420;
constexpr float kBarHeight = 1120;

void BuildBar(engine::GameObject& root, game::Game& g) {
    auto& e = root.GetEngine();
    auto& bar = e.CreateObject("LeftBar", &root);
    // Closed position: x is -280, so 20 of the bar's 300 pixels stay on the screen.
    engine::EnsureRectTransform(bar).SetRect(-kBarWidth + 20, kBarTop, kBarWidth, kBarHeight);
    auto& face = bar.AddComponent<engine::Image>();
    face.picture = "play/bar";
    auto& drag = bar.AddComponent<game::DragDetector>();
    game::Game* gp = &g;
    // The swipe passes true and the handle below passes false to the same method, which lets the
    // game tell the two apart.
    drag.Event = [gp] { gp->OnClick_LeftBar(true); };
    auto& swipe = bar.AddComponent<engine::EventTrigger>();
    game::DragDetector* dp = &drag;
    // The trigger supplies both ends of the drag, and DragDetector decides from them whether to
    // fire Event. Both listeners are needed: without the begin it has no starting point to compare
    // with.
    swipe.AddListener(engine::EventTriggerType::BeginDrag, "MouseDragBegin", [dp](auto& e) { dp->MouseDragBegin(e); });
    swipe.AddListener(engine::EventTriggerType::EndDrag, "MouseDragEnd", [dp](auto& e) { dp->MouseDragEnd(e); });
    g.LeftBar = bar;

    auto& open = e.CreateObject("PointOpenLeftBar", &root);
    // A marker at the screen's left edge, level with the bar's top. It uses kBarTop too, so the
    // bar and its open position stay at the same height.
    engine::EnsureRectTransform(open).SetRect(0, kBarTop, 1, 1);
    g.PointOpenLeftBar = open;

    // The handle sticks out of the bar's right edge, so the closed bar still shows it.
    auto& handle = engine::AddLabelledButton(bar, "Handle", {kBarWidth - 10, 420, 100, 200}, palette::Violet, 40, "",
                                             10, engine::Color::White(), "OnClick_LeftBar",
                                             [gp] { gp->OnClick_LeftBar(false); });
    auto& arrow = AddPicture(handle.gameObject(), "Arrow", "", {15, 65, 70, 70});
    g.barImg = arrow;
    g.barSprtOpen = "emoji:\xE2\x97\x80\xEF\xB8\x8F";    // pointing left: slide it back
    g.barSprtClosed = "emoji:\xE2\x96\xB6\xEF\xB8\x8F";  // pointing right: slide it out
    // Must agree with the bar's starting position, which is closed.
    arrow.picture = g.barSprtClosed;

    for (int i = 0; i < kFingerCount; ++i) {
        // A button is 140 high with an 18 pixel gap. The sixth starts at 40 + 5 * 158 = 830 and
        // ends at 970, just above the category buttons at 995; a seventh would not fit without
        // moving those.
        const float y = 40 + i * 158.0f;
        // The last button is the random finger and calls OnClick_RandomUpObj; the others pass
        // their own index. The index is captured by value because the loop variable is gone when a
        // press arrives.
        auto& button = engine::AddLabelledButton(bar, "Finger" + std::to_string(i), {40, y, 200, 140},
                                                 engine::Color::White(), 0, "", 10, engine::Color::White(),
                                                 i == kFingerCount - 1 ? "OnClick_RandomUpObj"
                                                                       : "OnClick_ChangeFinger(" + std::to_string(i) + ")",
                                                 [gp, i] {
                                                     if (i == kFingerCount - 1)
                                                         gp->OnClick_RandomUpObj();
                                                     else
                                                         gp->OnClick_ChangeFinger(i);
                                                 });
        auto* plate = button.gameObject().GetComponent<engine::Image>();
        // The plate picture has its rounded corners painted in, so the button's own rounding is
        // set to zero.
        plate->cornerRadius = 0;
        plate->picture = "play/plate_closed";
        AddPicture(button.gameObject(), "Icon", std::string("emoji:") + kUpThings[i].emoji, {55, 12, 90, 90});
        // FingerButtonImg, FingerButtonSprites and FingerButtonProgress are filled in the same
        // pass, so one finger index fits the three lists and the start of kUpThings. Skipping a
        // push for one finger would shift the rest.
        g.FingerButtonImg.push_back(*plate);
        // The order is closed, active, inactive; the button starts with the first one.
        g.FingerButtonSprites.push_back({"play/plate_closed", "play/plate_active", "play/plate_inactive"});

        auto& box = AddPicture(button.gameObject(), "GaugeBox", "", {25, 110, 150, 16});
        box.color = {0.05f, 0.03f, 0.12f, 0.8f};
        box.cornerRadius = 8;
        // Sits inside its box with a 2 pixel border: 2 + 146 + 2 = 150. Progress is shown by the
        // fill amount, not by resizing, and begins at zero.
        auto& fill = AddPicture(box.gameObject(), "Gauge", "", {2, 2, 146, 12});
        fill.color = palette::Gold;
        fill.type = engine::Image::Type::Filled;
        fill.fillMethod = engine::FillMethod::Horizontal;
        fill.fillAmount = 0;
        g.FingerButtonProgress.push_back(fill);
    }
    // The random finger's advert badge opens its offer.
    auto& badgeObj = e.CreateObject("ADSRandom", bar.FindChild("Finger" + std::to_string(kFingerCount - 1)));
    engine::EnsureRectTransform(badgeObj).SetRect(140, -14, 76, 76);
    auto& badge = badgeObj.AddComponent<engine::Image>();
    badge.picture = "emoji:\xF0\x9F\x93\xBA";  // television
    badge.preserveAspect = true;
    badgeObj.AddComponent<engine::Button>().onClick.AddListener("OnClick_OpenRandomOffer",
                                                                [gp] { gp->OnClick_OpenRandomOffer(); });
    g.ADSRandom = badge;

    for (int c = 0; c < 3; ++c) {
        auto& button = engine::AddLabelledButton(bar, std::string("Category") + kCategories[c].name,
                                                 {25 + c * 85.0f, 995, 80, 80}, engine::Color::White(), 0, "", 10,
                                                 engine::Color::White(),
                                                 "OnClick_RandomUpObj_SetCategory(" + std::to_string(c) + ")",
                                                 [gp, c] { gp->OnClick_RandomUpObj_SetCategory(c); });
        auto* plate = button.gameObject().GetComponent<engine::Image>();
        plate->cornerRadius = 0;
        AddPicture(button.gameObject(), "Icon", std::string("emoji:") + kCategories[c].emoji, {15, 15, 50, 50});
        game::CategoryInfo info;
        info.BtnImage = *plate;
        info.BtnSprite_default = "play/plate_inactive";
        info.BtnSprite_selected = "play/plate_active";
        info.objsI = kCategories[c].things;
        // Pushed in table order, so position c matches the index that the button passes to
        // OnClick_RandomUpObj_SetCategory.
        g.CategoryInfo.push_back(info);
    }
}

// ---------------------------------------------------------------- battery and offers

void BuildBattery(engine::GameObject& root, game::Game& g) {
    auto& e = root.GetEngine();
    game::Game* gp = &g;
    auto& button = engine::AddLabelledButton(root, "Battery", {770, 80, 250, 110}, engine::Color::Rgb(0x1e1440), 30,
                                             "", 10, engine::Color::White(), "OnClick_OpenBooster",
                                             [gp] { gp->OnClick_OpenBooster(); });
    auto& cell = AddPicture(button.gameObject(), "Cell", "", {16, 18, 200, 74});
    cell.color = {0.05f, 0.03f, 0.1f, 1};
    cell.cornerRadius = 16;
    auto& tip = AddPicture(button.gameObject(), "Tip", "", {218, 40, 16, 30});
    tip.color = palette::Grey;
    tip.cornerRadius = 6;
    // The charge level, 6 pixels inside the cell on each side: 200 - 12 = 188 and 74 - 12 = 62. It
    // is a horizontally filled image, so its amount can change without touching the rectangle.
    auto& fill = AddPicture(cell.gameObject(), "Fill", "", {6, 6, 188, 62});
    fill.color = palette::Play;
    fill.cornerRadius = 12;
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    g.BatteryProgress = fill;
    auto& bolt = AddPicture(button.gameObject(), "Bolt", "emoji:\xE2\x9A\xA1", {20, 28, 56, 56});
    (void)bolt;
    auto& number = engine::AddLabel(button.gameObject(), "EnergyTxt", "", 56, engine::Color::White(),
                                    engine::Rect{60, 14, 170, 80});
    g.EnergyTxt = number;
    // Placed on the root below the battery (80 + 110 = 190), so it is not part of the button.
    auto& clock = engine::AddLabel(root, "Timer", "", 44, palette::Gold, engine::Rect{770, 200, 250, 60});
    g.timer = clock;
    (void)e;
}

// Builds one advert offer with a question, a picture and the two answers. The windows share the
// game's yes and no handlers; `redPortal` chooses between a portal that can be tapped for a riddle
// and a plain battery picture. The window comes back hidden, as AddWindow leaves it.
engine::GameObject& BuildOffer(engine::GameObject& parent, game::Game& g, const char* name, const char* textKey,
                               bool redPortal) {
    auto& window = AddWindow(parent, name, {110, 560, 860, 760});
    auto& panel = *window.Child("Panel");
    game::Game* gp = &g;
    AddText(panel, "Question", "<b>" + game::Localizator::GetTextValue(textKey) + "</b>", 54, {60, 50, 740, 220});
    if (redPortal) {
        // The offer shows a red portal of its own: one of the riddles asks for it.
        auto& portal = AddPicture(panel, "RedPortal", "portal/red", {300, 270, 260, 260});
        // Needed for the button added below, since a picture made by AddPicture lets presses
        // through.
        portal.raycastTarget = true;
        auto& d = portal.gameObject().AddComponent<game::Task_ClickEvent>();
        d.TaskType = TaskType::Click_RedPortal;
        d.progressI = 0;
        game::Task_ClickEvent* dp = &d;
        portal.gameObject().AddComponent<engine::Button>().onClick.AddListener("onClick_Progress",
                                                                             [dp] { dp->onClick_Progress(); });
    } else {
        AddPicture(panel, "Battery", "emoji:\xF0\x9F\x94\x8B", {330, 290, 200, 200});  // battery
    }
    AddButton(panel, "Yes", {80, 580, 330, 120}, palette::Play, game::Localizator::GetTextValue("yes"), 56,
              "OnClick_YesShowADS", [gp] { gp->OnClick_YesShowADS(); });
    auto& no = AddButton(panel, "No", {450, 580, 330, 120}, palette::Red, game::Localizator::GetTextValue("no"), 56,
                         "OnClick_CloseADSWindow", [gp] { gp->OnClick_CloseADSWindow(); });
    // Refusing an advert is itself one of the riddles.
    auto& refuse = no.gameObject().AddComponent<game::Task_ClickEvent>();
    refuse.TaskType = TaskType::Click_NoAds;
    refuse.progressI = 0;
    game::Task_ClickEvent* rp = &refuse;
    no.onClick.AddListener("onClick_Progress", [rp] { rp->onClick_Progress(); });
    return window;
}

// ---------------------------------------------------------------- figure-of-eight zones

// Canvas points on a figure of eight around the two portals (upper loop, crossing, lower loop).
const engine::Vec2 kEightZones[] = {{540, 330}, {840, 640}, {240, 640}, {540, 1030},
                                    {840, 1330}, {240, 1330}, {540, 1660}};

// Turns canvas pixels, with the origin at the top left and y down, into world units around the
// screen's centre with y up. (540, 960) becomes (0, 0), and (540, 330) lands 630 / kPixelsPerUnit
// above it.
engine::Vec3 CanvasToWorld(engine::Vec2 p) {
    return {(p.x - 540) / game::Game::kPixelsPerUnit, (960 - p.y) / game::Game::kPixelsPerUnit, 0};
}

void BuildEight(engine::Engine& e) {
    auto& zones = e.CreateObject("EightZones");
    for (size_t i = 0; i < std::size(kEightZones); ++i) {
        auto& z = e.CreateObject("Zone" + std::to_string(i), &zones);
        z.transform.localPosition = CanvasToWorld(kEightZones[i]);
        auto& box = z.AddComponent<engine::CircleCollider2D>();
        // The zones detect the finger's trail without blocking it. They have no body of their own;
        // the trail objects below carry one.
        box.isTrigger = true;
        box.radius = 0.55f;
        // Both quests use the same places, so a zone carries one trigger for each of the two task
        // types.
        for (auto type : {TaskType::Trigger_Tutor, TaskType::Trigger_8}) {
            auto& t = z.AddComponent<game::DrawEightTrigger>();
            t.TaskType = type;
            // The zone's position in kEightZones is its progress number: 0 at the top, 3 at the
            // crossing, 6 at the bottom. Reordering the points changes the numbers that the quests
            // receive.
            t.progressI = static_cast<int32_t>(i);
        }
    }
    // One trail per quest, so the detector of a quest that is not current never turns off
    // the other's trail.
    for (auto type : {TaskType::Trigger_Tutor, TaskType::Trigger_8}) {
        auto& trailObj = e.CreateObject(std::string("Trail") + game::TaskTypeName(type));
        trailObj.tag = game::DrawEight::kTrailTag;
        // Starts parked, with drawing disabled further down, so that no line shows before a stroke
        // begins.
        trailObj.transform.localPosition = game::DrawEight::kParked;
        trailObj.AddComponent<engine::CircleCollider2D>().radius = 0.12f;
        // Kinematic, so the object is moved by code and not by gravity or collisions.
        trailObj.AddComponent<engine::Rigidbody2D>().bodyType = engine::Rigidbody2D::BodyType::Kinematic;
        auto& trail = trailObj.AddComponent<engine::TrailRenderer>();
        trail.time = 1.2f;
        trail.width = 0.14f;
        trail.color = engine::Color::Rgb(0xffd54a);
        trail.sortingOrder = 10;
        trail.SetEnabled(false);
        // The detector lives on a separate object and refers to the trail, so it does not depend
        // on the trail object's own state.
        auto& eight = e.CreateObject(std::string("DrawEight") + game::TaskTypeName(type)).AddComponent<game::DrawEight>();
        eight.TaskType = type;
        eight.TrailGO = trailObj;
        eight.Trail = trail;
    }
}

// The tutorial's portal steps follow the player's fingers: holding the blue portal asks
// for the elephant; the red portal, or letting go of the blue one, points back to the blue.
// Only while one of those steps is up, so a bubble the player has not reached stays.
void AddTutorialPortalSteps(game::Tutorial& tutorial, engine::GameObject& root, game::Game& g) {
    // The tutorial's step numbers used here, which have to match the order of its bubbles.
    enum Step { Choose = 2, Blue = 3, Elephant = 4 };
    game::Tutorial* t = &tutorial;
    game::Game* gp = &g;
    // Tells whether the bubble now shown is one of the given steps. The listeners copy this small
    // function, and with it the tutorial pointer, so it outlives the builder.
    auto shown = [t](std::initializer_list<int> steps) {
        return std::find(steps.begin(), steps.end(), t->ShownStep()) != steps.end();
    };
    auto* up = root.Child("UpPortal");
    if (auto* trigger = up ? up->GetComponent<engine::EventTrigger>() : nullptr) {
        // After the game's own listener: the portal may have refused to open (no charge).
        trigger->AddListener(engine::EventTriggerType::PointerDown, "Tutorial.OnClick_Step(4)", [t, gp, shown](auto&) {
            // A press counts if the portal really opened. For example, at step 2 holding the blue
            // portal leads to 4, letting go leads to 3, and holding it again returns to 4.
            if (gp->actionUP && shown({Choose, Blue})) t->OnClick_Step(Elephant);
        });
        trigger->AddListener(engine::EventTriggerType::PointerUp, "Tutorial.OnClick_Step(3)", [t, shown](auto&) {
            // Letting go at another step leaves the bubble as it is.
            if (shown({Elephant})) t->OnClick_Step(Blue);
        });
    }
    auto* down = root.Child("DownPortal");
    if (auto* trigger = down ? down->GetComponent<engine::EventTrigger>() : nullptr)
        trigger->AddListener(engine::EventTriggerType::PointerDown, "Tutorial.OnClick_Step(3)", [t, shown](auto&) {
            // The red portal leads from step 2 to 3. At step 4 a press here changes nothing,
            // because the blue portal's release handles that.
            if (shown({Choose})) t->OnClick_Step(Blue);
        });
}

}  // namespace

// ---------------------------------------------------------------- the scene

void BuildPortalScene(engine::Engine& e) {
    engine::Engine::BuildScope scope(e);
    AddSceneServices(e);
    // Registered before the sky and the bar below refer to these pictures by name.
    RegisterPlayPictures(e);

    // The sky is a world sprite so the finger's trail draws above it and below the screen.
    auto& cameraObj = e.CreateObject("Main Camera");
    cameraObj.tag = "MainCamera";
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    // Half the visible height, so the camera sees 10 world units from top to bottom. For the
    // figure-of-eight zones to lie over their canvas points, 1920 canvas pixels have to span the
    // same 10 units.
    camera.orthographicSize = 5;
    auto& sky = e.CreateObject("Sky").AddComponent<engine::SpriteRenderer>();
    sky.picture = "play/backdrop";
    sky.size = {1080 / game::Game::kPixelsPerUnit, 1920 / game::Game::kPixelsPerUnit};
    // Far below the trail's order of 10, so the trail is drawn in front.
    sky.sortingOrder = -100;
    BuildEight(e);

    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& root = e.CreateObject("Game", &canvas);
    engine::EnsureRectTransform(root).Stretch();
    auto& g = root.AddComponent<game::Game>();
    game::Game* gp = &g;

    // The field around the portals, under everything else: tapping it is one of the riddles.
    auto& field = AddPicture(root, "Field", "", {0, 0, 1080, 1920});
    field.color = {0, 0, 0, 0};
    field.raycastTarget = true;
    {
        auto& d = field.gameObject().AddComponent<game::Task_ClickEvent>();
        d.TaskType = TaskType::Click_NotTouchPortals;
        d.progressI = 0;
        field.gameObject().AddComponent<engine::Button>().onClick.AddListener("onClick_Progress",
                                                                            [dp = &d] { dp->onClick_Progress(); });
    }

    // Upper portal: things rise out of its middle line; lower portal: they come down out of it.
    AddPortal(root, "UpPortal", "portal/blue", {290, 560, 500, 500}, "OnClick_UpPortal_DOWN", "OnClick_UpPortal_UP",
              [gp] { gp->OnClick_UpPortal_DOWN(); }, [gp] { gp->OnClick_UpPortal_UP(); });
    // Ends at 120 + 690 = 810, the middle line of the upper portal (560 + 250). Created after the
    // portal, so the things rising in it are drawn over the portal. Both rectangles have to move
    // together.
    auto& maskUp = AddMask(root, "MaskUP", {0, 120, 1080, 690});
    AddPortal(root, "DownPortal", "portal/red", {315, 1060, 450, 450}, "OnClick_DownPortal_DOWN",
              "OnClick_DownPortal_UP", [gp] { gp->OnClick_DownPortal_DOWN(); }, [gp] { gp->OnClick_DownPortal_UP(); });
    // The lower portal is the red one the tutorial sends the player to find.
    if (auto* down = root.Child("DownPortal")) {
        auto& d = down->AddComponent<game::Task_ClickEvent>();
        d.TaskType = TaskType::Click_RedPortalTutor;
        d.progressI = 0;
        // Joins the game's own press listener on the same trigger instead of replacing it, so one
        // press works the portal and reports the tutorial's task.
        down->GetComponent<engine::EventTrigger>()->AddListener(
            engine::EventTriggerType::PointerDown, "onClick_Progress", [dp = &d](auto&) { dp->onClick_Progress(); });
    }
    // Rubbing the blue portal, and one stroke across both portals.
    if (auto* up = root.Child("UpPortal")) {
        up->AddComponent<game::RubDetector>().TaskType = TaskType::Click_BluePortalSwipe;
        auto& swipe = up->AddComponent<game::StrokeTouch>();
        swipe.TaskType = TaskType::Swipe_portalsSwipe;
        // Marks the upper portal as part 0 of the stroke; the lower portal gets part 1 with the
        // same task type.
        swipe.progressI = 0;
    }
    if (auto* down = root.Child("DownPortal")) {
        auto& swipe = down->AddComponent<game::StrokeTouch>();
        swipe.TaskType = TaskType::Swipe_portalsSwipe;
        swipe.progressI = 1;
    }
    // Starts at 1285, the middle line of the lower portal (1060 + 225), so the things come out of
    // its centre. It begins inactive, unlike the upper mask.
    auto& maskDown = AddMask(root, "MaskDOWN", {0, 1285, 1080, 560});
    maskDown.SetActive(false);
    g.MaskUP = maskUp;
    g.MaskDOWN = maskDown;
    for (const auto& t : kUpThings) {
        // ObjectsUp and yUpPos grow together, one entry per table row, so an index from the bar or
        // from a category fits both.
        g.ObjectsUp.push_back(AddThing(maskUp, t, true, g.yUPbase, root));
        g.yUpPos.push_back(kRise);
    }
    for (const auto& t : kDownThings) {
        g.ObjectsDown.push_back(AddThing(maskDown, t, false, g.yDOWNbase, root));
        // Negative because world y points up and the lower things travel down.
        g.yDownPos.push_back(-kRise);
    }

    AddIconButton(root, "BackButton", {50, 70, 150, 150}, palette::Violet, "\xE2\xAC\x85\xEF\xB8\x8F",  // left arrow
                  "OnClick_Back", [gp] { gp->OnClick_Back(); });
    BuildBattery(root, g);
    BuildBar(root, g);
    // Built after the bar and the battery, so an open offer covers them and its backdrop takes the
    // presses meant for them.
    g.ADSWindow = BuildOffer(root, g, "ADSWindow", "ads_text_2", true);
    g.ADSWindow2 = BuildOffer(root, g, "ADSWindow2", "ads_text_3", false);
    // The game receives the overlay's builder as a callback, so the overlay is created when the
    // game asks for it and not along with the scene.
    g.LoadingWindow = [](engine::GameObject& parent) { AddLoadingWindow(parent); };

    // Waiting untouched and leaving for the home screen.
    AddQuietQuests(root);

    // The quest button, the all-solved window and the first-run tutorial above the screen.
    AddQuestButton(canvas, 860, 1560);
    // Added to the canvas after the game root, which places it above the whole playing screen.
    AddTasklessWindow(canvas);
    // Comes last because it looks up both portals by name and adds to their triggers. Its press
    // listener must follow the game's own, since it reads actionUP, which that listener is
    // expected to have updated.
    AddTutorialPortalSteps(AddTutorials(e), root, g);
}

}  // namespace scenes
