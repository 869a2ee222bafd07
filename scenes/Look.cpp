/*
 * Paints the shared backgrounds and stars in code and assembles the widgets that the screens are
 * built from. The painters fill a pixel buffer with colours from Pack; RegisterScreenPictures puts
 * them into the UiSystem's picture registry under names, and AddPicture refers to a picture by
 * such a name. AddIconButton is AddButton with an emoji on top, and AddButton keeps a separate
 * shadow object in step with its button through ButtonShadow. Later siblings are drawn over
 * earlier ones, so a shadow has to be created before the thing that casts it.
 */
#include "scenes/Look.h"

#include "bootstrap/Ads.h"
#include "portal/Music.h"
#include "portal/SoundManager.h"

#include "engine/core/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace scenes {
namespace {

// Packs a colour as 0xAARRGGBB. Channels are clamped before scaling because the painters add glow
// and star light on top of the base colour; the added 0.5 rounds to nearest, so 0.5 becomes 128.
uint32_t Pack(float r, float g, float b, float a) {
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// A repeatable pseudo-random value from 0 to 1 for a pixel: the same x and y give the same stars
// whenever the picture is painted. The arithmetic is unsigned, so overflow simply wraps.
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

struct Rgb {
    float r, g, b;
};

// A vertical gradient with a glow and a sprinkle of small stars.
void PaintGradient(std::vector<uint32_t>& px, int w, int h, Rgb top, Rgb bottom, float stars) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs from 0 on the top row to 1 on the bottom row, so h must be greater than 1.
            float t = static_cast<float>(y) / (h - 1);
            float dx = (x - w * 0.5f) / w, dy = (y - h * 0.35f) / h;
            // Strongest (0.18) at the middle of the width and 35% of the way down, fading smoothly
            // outwards.
            float glow = std::exp(-(dx * dx + dy * dy) * 7.0f) * 0.18f;
            // `stars` is the share of pixels that become stars: 0.012 lights those whose hash is
            // above 0.988. The swapped arguments give a second hash for brightness, from 0.35 to
            // 0.85; the next step fades stars out towards the bottom.
            float s = Hash(x, y) > 1.0f - stars ? 0.35f + 0.5f * Hash(y, x) : 0.0f;
            s *= 1.0f - t;
            px[y * w + x] = Pack(top.r + (bottom.r - top.r) * t + glow + s, top.g + (bottom.g - top.g) * t + glow * 0.7f + s,
                                 top.b + (bottom.b - top.b) * t + glow + s, 1);
        }
}

// A filled five-pointed star.
void PaintStar(std::vector<uint32_t>& px, int w, int h, Rgb fill, Rgb rim) {
    constexpr float kPi = 3.14159265f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres mapped to -1..1. The 0.06 lifts the star's centre by 3% of the height,
            // about 4 pixels in 128.
            float nx = (x + 0.5f) / w * 2 - 1, ny = (y + 0.5f) / h * 2 - 1 + 0.06f;
            float d = std::sqrt(nx * nx + ny * ny);
            // Zero points straight up and the angle grows clockwise, which puts one point of the
            // star at the top.
            float a = std::atan2(nx, -ny);
            // Folds the circle into five equal sectors centred on the points. Straight up gives 0
            // and radius 0.95; 36 degrees away gives radius 0.42. Adding a full turn first keeps
            // fmod's argument positive, since atan2 goes down to -pi.
            float sector = std::fmod(a + 2 * kPi + kPi / 5, 2 * kPi / 5) - kPi / 5;  // -36..36 degrees
            // Outer radius 0.95 at the points, 0.42 between them.
            float edge = 0.42f + 0.53f * std::pow(1.0f - std::abs(sector) / (kPi / 5), 2.2f);
            if (d > edge) {
                px[y * w + x] = 0;
                continue;
            }
            // Blends from the rim colour at the outline to the fill colour 0.09 further in.
            float rimT = std::clamp((edge - d) / 0.09f, 0.0f, 1.0f);
            float shade = 1.0f - 0.25f * (ny + 1) / 2;
            px[y * w + x] = Pack((rim.r + (fill.r - rim.r) * rimT) * shade, (rim.g + (fill.g - rim.g) * rimT) * shade,
                                 (rim.b + (fill.b - rim.b) * rimT) * shade, 1);
        }
}

// A button's shadow is a sibling drawn below it: it comes and goes with its button, so a
// button a window hides leaves no grey plate behind.
class ButtonShadow : public engine::Component {
public:
    engine::Ref<engine::GameObject> shadow;
    void OnEnable() override {
        // The reference may hold no object, for instance before AddButton has filled it in.
        if (auto* s = shadow.get()) s->SetActive(true);
    }
    void OnDisable() override {
        if (auto* s = shadow.get()) s->SetActive(false);
    }
};

}  // namespace

void RegisterScreenPictures(engine::Engine& engine) {
    auto& pics = engine.Get<engine::UiSystem>().pictures();
    // One name stands for the whole set: if it is present, the other three were registered with
    // it.
    if (pics.Find("bg/start")) return;
    pics.Register("bg/start", {270, 480, [](auto& px, int w, int h) {
                                   PaintGradient(px, w, h, {0.22f, 0.12f, 0.45f}, {0.05f, 0.35f, 0.55f}, 0.012f);
                               }});
    pics.Register("bg/game", {270, 480, [](auto& px, int w, int h) {
                                  PaintGradient(px, w, h, {0.10f, 0.07f, 0.26f}, {0.16f, 0.10f, 0.40f}, 0.02f);
                              }});
    pics.Register("ui/star_full", {128, 128, [](auto& px, int w, int h) {
                                       PaintStar(px, w, h, {1.0f, 0.84f, 0.25f}, {0.85f, 0.55f, 0.05f});
                                   }});
    pics.Register("ui/star_empty", {128, 128, [](auto& px, int w, int h) {
                                        PaintStar(px, w, h, {0.86f, 0.84f, 0.9f}, {0.6f, 0.58f, 0.68f});
                                    }});
}

engine::GameObject& AddCanvas(engine::Engine& engine, const std::string& background) {
    RegisterScreenPictures(engine);
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& bg = AddPicture(canvas, "Background", background, {0, 0, 1080, 1920});
    // Replaces the fixed 1080 by 1920 rectangle, so the background follows the canvas size.
    engine::EnsureRectTransform(bg.gameObject()).Stretch();
    return canvas;
}

engine::Image& AddPicture(engine::GameObject& parent, const std::string& name, const std::string& picture,
                          engine::Rect r) {
    auto& obj = parent.GetEngine().CreateObject(name, &parent);
    engine::EnsureRectTransform(obj).SetRect(r.x, r.y, r.w, r.h);
    auto& img = obj.AddComponent<engine::Image>();
    img.picture = picture;
    img.preserveAspect = engine::PictureRegistry::IsEmoji(picture);
    // A caller that wants presses on its picture has to switch this back on.
    img.raycastTarget = false;
    return img;
}

engine::Button& AddButton(engine::GameObject& parent, const std::string& name, engine::Rect r, engine::Color face,
                          const std::string& label, float labelSize, const std::string& operation,
                          std::function<void()> fn) {
    auto& e = parent.GetEngine();
    // Created before the button so that it is drawn underneath, 12 pixels lower. Its name, the
    // button's name plus "Shadow", is how AddIconButton finds it again.
    auto& shadow = e.CreateObject(name + "Shadow", &parent);
    engine::EnsureRectTransform(shadow).SetRect(r.x, r.y + 12, r.w, r.h);
    auto& s = shadow.AddComponent<engine::Image>();
    s.color = {0, 0, 0, 0.28f};
    s.cornerRadius = r.h * 0.35f;
    s.raycastTarget = false;
    auto& button = engine::AddLabelledButton(parent, name, r, face, r.h * 0.35f, "<b>" + label + "</b>", labelSize,
                                             engine::Color::White(), operation, std::move(fn));
    button.gameObject().AddComponent<ButtonShadow>().shadow = shadow;
    // Relies on AddLabelledButton naming its text object "Label". For a height of 120 the text
    // keeps 24 pixels free on the left and right, and a size of 56 may shrink to 33.6.
    if (auto* text = button.gameObject().Child("Label")->GetComponent<engine::Text>()) {
        text->bestFit = true;
        text->minFontSize = labelSize * 0.6f;
        engine::EnsureRectTransform(text->gameObject()).Stretch(r.h * 0.2f, 0, r.h * 0.2f, 0);
    }
    return button;
}

engine::Button& AddIconButton(engine::GameObject& parent, const std::string& name, engine::Rect r, engine::Color face,
                              const std::string& emoji, const std::string& operation, std::function<void()> fn) {
    auto& button = AddButton(parent, name, r, face, "", 10, operation, std::move(fn));
    if (auto* img = button.gameObject().GetComponent<engine::Image>()) img->cornerRadius = r.h / 2;
    // The shadow must get the same radius, or its squarer corners would show around the round
    // button.
    if (auto* shadow = parent.Child(name + "Shadow"))
        if (auto* img = shadow->GetComponent<engine::Image>()) img->cornerRadius = r.h / 2;
    // Taken from the width and used in both directions, so `r` should be square: 150 gives an
    // inset of 27 and a 96 pixel icon.
    const float inset = r.w * 0.18f;
    AddPicture(button.gameObject(), "Icon", "emoji:" + emoji, {inset, inset, r.w - 2 * inset, r.h - 2 * inset});
    return button;
}

engine::GameObject& AddWindow(engine::GameObject& parent, const std::string& name, engine::Rect panel) {
    auto& e = parent.GetEngine();
    auto& root = e.CreateObject(name, &parent);
    engine::EnsureRectTransform(root).SetRect(0, 0, 1080, 1920);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.05f, 0.02f, 0.12f, 0.62f};  // raycast target: the game below takes no presses
    auto& shadow = e.CreateObject("PanelShadow", &root);
    engine::EnsureRectTransform(shadow).SetRect(panel.x, panel.y + 16, panel.w, panel.h);
    auto& s = shadow.AddComponent<engine::Image>();
    s.color = {0, 0, 0, 0.35f};
    s.cornerRadius = 48;
    s.raycastTarget = false;
    auto& body = e.CreateObject("Panel", &root);
    engine::EnsureRectTransform(body).SetRect(panel.x, panel.y, panel.w, panel.h);
    auto& img = body.AddComponent<engine::Image>();
    img.color = palette::Panel;
    img.cornerRadius = 48;
    // Handed back inactive; the caller can go on filling the panel and activate the root when the
    // window is wanted.
    root.SetActive(false);
    return root;
}

engine::Text& AddText(engine::GameObject& parent, const std::string& name, const std::string& text, float size,
                      engine::Rect r, engine::TextAlign align) {
    auto& t = engine::AddLabel(parent, name, text, size, palette::Ink, r);
    t.alignment = align;
    // Russian runs longer than English: shrink rather than spill.
    t.bestFit = true;
    t.minFontSize = size * 0.6f;
    return t;
}

void AddSceneServices(engine::Engine& engine) {
    engine.CreateObject("Ads").AddComponent<game::Ads>();

    auto& music = engine.CreateObject("Music");
    music.AddComponent<game::Music>();  // before the source, so a copy never starts playing
    auto& track = music.AddComponent<engine::AudioSource>();
    track.clip = "music";
    track.loop = true;
    track.volume = 0.5f;
    track.playOnAwake = true;

    // The sound player has an audio source of its own and also keeps a reference to the music
    // track, so the track must exist before this block.
    auto& sound = engine.CreateObject("SoundManager");
    auto& source = sound.AddComponent<engine::AudioSource>();
    auto& manager = sound.AddComponent<game::SoundManager>();
    manager.Audio = source;
    manager.MusicAudio = track;
}

}  // namespace scenes
