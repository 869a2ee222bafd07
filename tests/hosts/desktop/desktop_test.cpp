// The desktop host: frames drawn headless through the software renderer and read back
// from PNG, text in the privacy languages, SDL events mapped to the engine, sounds.
#include "engine/core/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopInput.h"
#include "hosts/desktop/FontBook.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/Screenshot.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/desktop/SoundSynth.h"
#include "hosts/headless/Recorder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using engine::Color;

namespace {

// A folder of its own per test, removed afterwards.
struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("pr-desktop") {}
};

// A decoded picture with four bytes a pixel in the order red, green, blue, alpha, and no padding
// between rows. Width and height stay 0 when reading failed, which is how a caller finds out.
struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Pixel (20, 20) of a picture 1080 wide starts at byte (20 * 1080 + 20) * 4 = 86480. Alpha is
    // dropped. Nothing checks the range, so x and y must lie inside the picture.
    uint32_t Rgb(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
};

// Uses libpng's simplified reading. The format is set before the buffer is sized, since
// PNG_IMAGE_SIZE depends on it, and whatever the file holds is converted to RGBA. The size is
// filled in last, so both early returns give a picture of 0 by 0.
Png ReadPng(const fs::path& path) {
    Png out;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
    img.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) return {};
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    return out;
}

// Channels within one step of rounding.
bool Near(uint32_t got, uint32_t want, int tolerance = 2) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The mask keeps the text at six digits, so it fits the buffer. The font test uses it for code
// points as well and cuts off the "#": 0x627 becomes "000627".
std::string Hex(uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
    return buf;
}

// Takes the top-left corner and the size in canvas pixels, with y growing downwards: 240, 300,
// 600, 200 has its centre at 540, 400.
engine::RectTransform& Place(engine::GameObject& o, float x, float y, float w, float h) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetRect(x, y, w, h);
    return rt;
}

// The screen builder and the pixel probes share these, so a colour changes in both together. They
// must stay further apart than the tolerance of Near, or a probe could pass on the wrong widget.
constexpr uint32_t kBackdrop = 0x203050;
constexpr uint32_t kButton = 0xF2A81D;
constexpr uint32_t kGauge = 0x3CC878;
constexpr uint32_t kTrack = 0x101828;

// A small screen: backdrop, a rounded button with a label, a 30% gauge over its track,
// a dial filled to 40%, a text box and an emoji picture.
void BuildDemoScreen(engine::Engine& e) {
    auto& ui = e.Get<engine::UiSystem>();
    // Fills the picture with opaque white, so tinting it gives exactly the image's colour and the
    // probes can expect that value.
    auto white = [](std::vector<uint32_t>& px, int, int) { std::fill(px.begin(), px.end(), 0xFFFFFFFFu); };
    ui.pictures().Register("bar", {200, 20, white});  // tinted when drawn
    ui.pictures().Register("disc", {64, 64, white});
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& backdrop = e.CreateObject("Backdrop", &canvas);
    backdrop.AddComponent<engine::RectTransform>().Stretch();
    backdrop.AddComponent<engine::Image>().color = Color::Rgb(kBackdrop);

    auto& button = e.CreateObject("Play", &canvas);
    Place(button, 240, 300, 600, 200);
    auto& face = button.AddComponent<engine::Image>();
    face.color = Color::Rgb(kButton);
    face.cornerRadius = 60;
    button.AddComponent<engine::Button>();

    // The gauge is created after the track with the same rectangle. It is drawn over the track,
    // which shows through just where the gauge is not filled.
    auto& track = e.CreateObject("Track", &canvas);
    Place(track, 140, 700, 800, 80);
    track.AddComponent<engine::Image>().color = Color::Rgb(kTrack);
    auto& gauge = e.CreateObject("Gauge", &canvas);
    Place(gauge, 140, 700, 800, 80);
    auto& fill = gauge.AddComponent<engine::Image>();
    fill.picture = "bar";
    fill.color = Color::Rgb(kGauge);
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    // 30% of 800 pixels is 240, so the fill ends at x = 140 + 240 = 380. The probes at 370 and 390
    // stand on either side of that edge.
    fill.fillAmount = 0.3f;

    auto& dial = e.CreateObject("Dial", &canvas);
    Place(dial, 880, 1300, 160, 160);
    auto& ring = dial.AddComponent<engine::Image>();
    ring.picture = "disc";
    ring.color = Color::Rgb(kGauge);
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::FillMethod::Radial360;
    // 40% of a turn is 144 degrees clockwise from twelve. Three o'clock, at 90 degrees, is filled,
    // and nine o'clock, at 270, is not.
    ring.fillAmount = 0.4f;

    auto& title = e.CreateObject("Title", &canvas);
    Place(title, 100, 900, 880, 200);
    auto& text = title.AddComponent<engine::Text>();
    text.text = "Portal <b>Riddles</b>";
    text.fontSize = 90;
    text.color = Color::White();
    text.alignment = engine::TextAlign::MiddleCenter;

    auto& pet = e.CreateObject("Pet", &canvas);
    Place(pet, 412, 1300, 256, 256);
    // Names its character in the picture string and needs no registration, unlike "bar" and "disc"
    // above.
    pet.AddComponent<engine::Image>().picture = "emoji:\xF0\x9F\x90\x98";  // elephant
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Overwrites a value that is already set, because the test depends on this exact driver. SDL
    // reads the variable when a subsystem starts, so the object must be made before that. The name
    // is kept as a pointer and must outlive it.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

// ---------------------------------------------------------------- drawing

// The demo screen's known pixels, read through `rgb` (0xRRGGBB of a canvas pixel).
void ExpectDemoScreen(const std::function<uint32_t(int, int)>& rgb, const char* output) {
    struct Probe {
        const char* what;
        int x, y;
        uint32_t want;
    };
    // The corner probe at (242, 302) lies about 82 pixels from the centre of the corner's arc at
    // (300, 360), beyond the radius of 60, so the backdrop shows. At x = 540 the top edge is
    // straight, and the button reaches up to the same height.
    const Probe probes[] = {
        {"backdrop", 20, 20, kBackdrop},
        {"button centre", 540, 400, kButton},
        {"button's rounded corner is backdrop", 242, 302, kBackdrop},
        {"button edge beside the corner", 540, 302, kButton},
        {"gauge inside its 30% fill", 140 + 230, 740, kGauge},
        {"gauge just past its fill", 140 + 250, 740, kTrack},
        {"track's far end", 930, 740, kTrack},
        {"dial at three o'clock, inside its 40% from twelve", 1020, 1380, kGauge},
        {"dial at nine o'clock, past its fill", 900, 1380, kBackdrop},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(rgb(p.x, p.y), p.want)) << output << ": " << p.what << " at " << p.x << "," << p.y
                                                  << ": expected " << Hex(p.want) << ", got " << Hex(rgb(p.x, p.y));
    // Counts the pixels in a rectangle with a channel more than 24 away from the backdrop. The
    // wide tolerance leaves out the faintest edges of smoothed letters. The right and bottom ends
    // are exclusive.
    auto unlike = [&](const engine::Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                if (!Near(rgb(x, y), kBackdrop, 24)) ++n;
        return n;
    };
    // The box has 880 * 200 = 176000 pixels. Asking for more than 3000 proves that there is text
    // without fixing the exact shape of the letters.
    EXPECT_GT(unlike({100, 900, 880, 200}), 3000) << output << ": the title's text is missing";
    // The title box ends at y = 1100 and the picture starts at 1300, so anything found from 1150
    // to 1249 has spilled out of its place.
    EXPECT_EQ(unlike({100, 1150, 880, 100}), 0) << output << ": nothing is drawn between title and picture";
    // The emoji keeps its colours: grey body, not the white of a tinted mask.
    const uint32_t body = rgb(540, 1428);
    // The point is the middle of the picture's box: 412 + 128 and 1300 + 128.
    EXPECT_FALSE(Near(body, kBackdrop, 24)) << output << ": no picture at the emoji's centre";
    EXPECT_FALSE(Near(body, 0xFFFFFF, 24)) << output << ": the emoji lost its colours";
}

TEST(DesktopScreenshot, ScreenOfWidgetsReadsBackFromPngAtKnownPixels) {
    TempDir dir;
    engine::Engine e;
    desktop::InstallFonts(e);
    BuildDemoScreen(e);
    e.Frame(1.0 / 60);
    const fs::path file = dir.path() / "screen.png";
    std::string error;
    ASSERT_TRUE(desktop::SaveScreenshot(e, file.string(), &error)) << error;
    const Png png = ReadPng(file);
    // Stops the test here on a failed read, since the probes would index into an empty buffer. At
    // this size a picture pixel is also a canvas pixel, so the probes need no scaling.
    ASSERT_EQ(png.width, 1080);
    ASSERT_EQ(png.height, 1920);
    ExpectDemoScreen([&](int x, int y) { return png.Rgb(x, y); }, "screenshot");
}

// The window's accelerated renderer batches through a texture atlas; it must show the same.
TEST(SdlRenderer, WindowRendererShowsWhatTheScreenshotShows) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL driver keeps a few kilobytes to the end of the process; that is not ours to report.
    __lsan::ScopedDisabler driverAllocations;
#endif
    // Declared outside the inner block, so the variable stays set until the video subsystem has
    // been shut down.
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The window has the canvas's own size, so its pixels can be probed with canvas
        // coordinates. The inner block destroys the window before the video subsystem is closed.
        desktop::WindowPtr window(SDL_CreateWindow("test", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN));
        ASSERT_TRUE(window) << SDL_GetError();
        // Declared after the window and so destroyed before it, the order SDL expects.
        desktop::RendererPtr sdl(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
        if (!sdl) GTEST_SKIP() << "no accelerated renderer here: " << SDL_GetError();
        engine::Engine e;
        desktop::InstallFonts(e);
        BuildDemoScreen(e);
        e.Frame(1.0 / 60);
        {
            desktop::SdlRenderer r(sdl.get(), desktop::FontsOf(e), desktop::ScenePictures(e));
            desktop::DrawScene(e, r);
            std::vector<uint32_t> px(1080u * 1920u);
            // The last argument is the length of a row in bytes, 1080 pixels of 4 bytes. Each word
            // arrives as 0xAARRGGBB, and the mask below cuts it to the 0xRRGGBB that the probes
            // compare.
            ASSERT_EQ(SDL_RenderReadPixels(sdl.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 1080 * 4), 0)
                << SDL_GetError();
            ExpectDemoScreen([&](int x, int y) { return px[static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)] & 0xFFFFFF; },
                             "window");
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DesktopScreenshot, WriteFailureIsReportedAndLeavesNoFile) {
    TempDir dir;
    desktop::FontBook fonts;
    desktop::SoftwareCanvas canvas(fonts, nullptr, 64, 64);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    // The parent folder does not exist and is not made on the way, so the write must fail.
    const fs::path file = dir.path() / "missing-folder" / "shot.png";
    std::string error;
    EXPECT_FALSE(canvas.SavePng(file.string(), &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // Besides the target, no half-written neighbour with .part added to its name may stay behind.
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
}

TEST(SdlRenderer, CanvasIsLetterBoxedIntoAWideOutput) {
    desktop::FontBook fonts;
    desktop::SoftwareCanvas canvas(fonts, nullptr, 800, 600);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    auto& r = canvas.renderer();
    // The colour given to Begin fills the canvas and not the whole output; the bars beside it stay
    // black.
    r.Begin(Color::Rgb(0x336699));
    r.FillRect({0, 0, 540, 960}, Color::Rgb(0xFF0000));  // the canvas's top-left quarter
    r.End();
    // SDL may hold drawing calls back in a batch, so pixels are read after the flush.
    canvas.Flush();
    const desktop::Viewport& v = r.viewport();
    // The tighter side decides: 600 / 1920 = 0.3125 against 800 / 1080 = 0.74. The canvas becomes
    // about 337 pixels wide, and the rest is shared between the two bars.
    EXPECT_FLOAT_EQ(v.scale, 600.0f / 1920.0f);
    EXPECT_EQ(v.height, 600);
    EXPECT_EQ(v.x, (800 - v.width) / 2);
    EXPECT_EQ(canvas.Pixel(5, 300) & 0xFFFFFF, 0x000000u) << "left bar";
    EXPECT_EQ(canvas.Pixel(795, 300) & 0xFFFFFF, 0x000000u) << "right bar";
    EXPECT_EQ(canvas.Pixel(v.x + 10, 10) & 0xFFFFFF, 0xFF0000u) << "canvas top-left";
    EXPECT_EQ(canvas.Pixel(v.x + v.width - 10, 590) & 0xFFFFFF, 0x336699u) << "canvas bottom-right";
    // The window's mouse maps back through the same letter-box.
    const engine::Vec2 p = v.ToCanvas(static_cast<float>(v.x) + v.width / 2.0f, 300);
    // The middle of the viewport must map to the middle of the 1080 by 1920 canvas; the tolerance
    // of 1 covers the rounding of the viewport to whole pixels.
    EXPECT_NEAR(p.x, 540, 1);
    EXPECT_NEAR(p.y, 960, 1);
}

TEST(SdlRenderer, UnchangedFrameIsNotDrawnAgain) {
    desktop::FontBook fonts;
    desktop::SoftwareCanvas canvas(fonts, nullptr, 270, 480);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    auto& r = canvas.renderer();
    // Makes the same calls each time except for the button's colour, and tells whether the
    // renderer saw a difference from the frame before. The answer is read after End, when all the
    // frame's calls are known.
    auto frame = [&](Color button) {
        r.Begin(Color::Black());
        r.FillRect({100, 100, 300, 120}, button, 30);
        engine::TextRun run;
        run.utf8 = "Play";
        run.origin = {120, 120};
        run.size = 60;
        r.DrawText(run);
        r.End();
        return r.frameChanged();
    };
    EXPECT_TRUE(frame(Color::Rgb(0xFFAA00))) << "first frame";
    // Measured after the first frame. The three frames that follow draw the same label, so the
    // cache may not grow, not even after Invalidate.
    const size_t textBytes = r.cachedTextBytes();
    EXPECT_FALSE(frame(Color::Rgb(0xFFAA00))) << "same calls again";
    EXPECT_TRUE(frame(Color::Rgb(0xFFBB00))) << "a colour changed";
    r.Invalidate();
    EXPECT_TRUE(frame(Color::Rgb(0xFFBB00))) << "after Invalidate";
    EXPECT_EQ(r.cachedTextBytes(), textBytes) << "the label was shaped and rendered once";
}

TEST(SdlRenderer, UnknownOrFailingPicturesAreSkippedWithOneWarningEach) {
    engine::LogCapture log;
    desktop::FontBook fonts;
    engine::PictureRegistry pictures;
    // The painter runs when the picture is drawn, not when it is registered, so its exception
    // surfaces inside the renderer and must be caught there.
    pictures.Register("broken", {16, 16, [](std::vector<uint32_t>&, int, int) { throw std::runtime_error("no paint"); }});
    desktop::SoftwareCanvas canvas(fonts, &pictures, 108, 192);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    auto& r = canvas.renderer();
    // Three frames with two bad names make six failing draws, yet each name may be reported once.
    for (int i = 0; i < 3; ++i) {
        r.Begin(Color::Black());
        for (const char* name : {"broken", "never-registered"}) {
            engine::PictureDraw d;
            d.picture = name;
            d.dst = {0, 0, 500, 500};
            r.DrawPicture(d);
        }
        // Frames two and three repeat the same calls and would be skipped as unchanged. Then one
        // warning each would prove nothing about repeated failures.
        r.Invalidate();
        r.End();
    }
    canvas.Flush();
    EXPECT_EQ(log.Count("\"broken\" failed to paint: no paint"), 1u);
    EXPECT_EQ(log.Count("\"never-registered\" is not registered"), 1u);
    // Both pictures covered this point, so black shows that neither left anything behind.
    EXPECT_EQ(canvas.Pixel(20, 20) & 0xFFFFFF, 0u);
}

TEST(DesktopHost, DeviceThatCannotOpenIsNamedInOneLineWithTheVariableToSet) {
    {
        ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
        engine::LogCapture log;
        engine::Engine e;
        // A missing display ends Run with exit code 1 and not with an exception, and the log has
        // to name both the cause and a driver that works.
        EXPECT_EQ(desktop::Run(e), 1);
        EXPECT_EQ(log.Count("video: cannot open a display"), 1u);
        EXPECT_EQ(log.Count("SDL_VIDEODRIVER=offscreen"), 1u);
    }
    {
        ScopedEnv audio("SDL_AUDIODRIVER", "no-such-driver");
        engine::LogCapture log;
        // A missing sound device gives a null pointer, so the caller can go on without sound.
        EXPECT_EQ(desktop::SdlAudio::Open(), nullptr);
        EXPECT_EQ(log.Count("audio: cannot open the sound device"), 1u);
        EXPECT_EQ(log.Count("SDL_AUDIODRIVER=dummy"), 1u);
    }
}

// ---------------------------------------------------------------- text

// One line per privacy language, with the letters that set each apart.
TEST(FontBook, EveryPrivacyLanguageDrawsWithoutMissingGlyphs) {
    // The family pins down which font a language is drawn with. Chinese, Japanese and Korean need
    // families of their own, because one code point can have a different shape in each.
    struct Line {
        const char* language;
        const char* text;
        const char* family;  // the font that draws it
    };
    const Line lines[] = {
        {"en", "I have read and accept the privacy policy", "DejaVu Sans"},
        {"ru", "Я ознакомился с политикой конфиденциальности и принимаю ее условия", "DejaVu Sans"},
        {"az", "Məxfilik siyasətini oxudum və qəbul edirəm: Çğıöşü İ", "DejaVu Sans"},
        {"ar", "لقد قرأت سياسة الخصوصية وأوافق عليها (2024)", "Noto Sans Arabic"},
        {"hu", "Elolvastam és elfogadom az adatvédelmi irányelveket: őrző űr", "DejaVu Sans"},
        {"vi", "Tôi đã đọc và chấp nhận chính sách quyền riêng tư", "DejaVu Sans"},
        {"el", "Έχω διαβάσει και αποδέχομαι την πολιτική απορρήτου", "DejaVu Sans"},
        {"he", "קראתי ואני מקבל את מדיניות הפרטיות", "Noto Sans Hebrew"},
        {"id", "Saya telah membaca dan menerima kebijakan privasi", "DejaVu Sans"},
        {"es", "He leído y acepto la política de privacidad. ¿Continuar? ¡Sí!", "DejaVu Sans"},
        {"it", "Ho letto e accetto l'informativa sulla privacy: è più", "DejaVu Sans"},
        {"zh-Hans", "我已阅读并接受隐私政策，继续？", "Noto Sans CJK SC"},
        {"ko", "개인정보 처리방침을 읽었으며 이에 동의합니다", "Noto Sans CJK KR"},
        {"lv", "Esmu izlasījis un piekrītu privātuma politikai: ēģķļņčšž", "DejaVu Sans"},
        {"lt", "Perskaičiau ir sutinku su privatumo politika: ąčęėįšųūž", "DejaVu Sans"},
        {"de", "Ich habe die Datenschutzerklärung gelesen und akzeptiere sie: Größe", "DejaVu Sans"},
        {"nl", "Ik heb het privacybeleid gelezen en ga ermee akkoord", "DejaVu Sans"},
        {"pl", "Przeczytałem i akceptuję politykę prywatności: źżńóą", "DejaVu Sans"},
        {"pt", "Li e aceito a política de privacidade: não, ação", "DejaVu Sans"},
        {"ro", "Am citit și accept politica de confidențialitate: ăâî", "DejaVu Sans"},
        {"sr", "Прочитао сам и прихватам политику приватности: ђћџљњ", "DejaVu Sans"},
        {"sl", "Prebral sem in sprejemam pravilnik o zasebnosti: čšž", "DejaVu Sans"},
        {"th", "ฉันได้อ่านและยอมรับนโยบายความเป็นส่วนตัว", "Noto Sans Thai"},
        {"tr", "Gizlilik politikasını okudum ve kabul ediyorum: İğş", "DejaVu Sans"},
        {"fr", "J'ai lu et j'accepte la politique de confidentialité « œuvre »", "DejaVu Sans"},
        {"hi", "मैंने गोपनीयता नीति पढ़ ली है और मैं इसे स्वीकार करता हूँ", "Noto Sans Devanagari"},
        {"hr", "Pročitao sam i prihvaćam pravila o privatnosti: đ", "DejaVu Sans"},
        {"cs", "Přečetl jsem si zásady ochrany osobních údajů: řůě", "DejaVu Sans"},
        {"sv", "Jag har läst och godkänner integritetspolicyn: å", "DejaVu Sans"},
        {"et", "Olen lugenud privaatsuspoliitikat ja nõustun sellega", "DejaVu Sans"},
        {"ja", "プライバシーポリシーを読み、同意します。", "Noto Sans CJK JP"},
        {"zh-Hant", "我已閱讀並接受隱私權政策，繼續？", "Noto Sans CJK TC"},
    };
    // A row lost from the table would otherwise go unnoticed, as the loop checks just what is
    // there.
    ASSERT_EQ(std::size(lines), 32u);
    desktop::FontBook fonts;
    for (const Line& l : lines) {
        EXPECT_EQ(fonts.FamilyName(desktop::FontBook::LanguageFace(l.language)), l.family) << l.language;
        for (bool bold : {false, true}) {
            std::string missing;
            // Collects the code points no font could draw, so a failure lists them in the message.
            // Bold is checked separately, since a bold font file can have fewer letters than the
            // regular one.
            for (char32_t c : fonts.MissingGlyphs(l.text, l.language, bold)) missing += " U+" + Hex(c).substr(1);
            EXPECT_EQ(missing, "") << l.language << (bold ? " bold" : "") << ": " << l.text;
        }
        // Catches text that has glyphs but no extent. At size 40 even the shortest of these
        // sentences is far wider than 200.
        EXPECT_GT(fonts.Width(l.text, 40, false, false, l.language), 200) << l.language;
    }
}

TEST(FontBook, MixedDirectionLinePutsEachRunWhereItsReaderExpects) {
    struct Case {
        const char* language;
        const char* text;
        const char* leftmost;  // the piece drawn furthest left
    };
    const Case cases[] = {
        {"he", "שלום abc", "abc"},              // right-to-left paragraph: the Hebrew word starts on the right
        {"en", "abc שלום", "abc"},              // left-to-right paragraph
        {"ar", "سياسة 2024", "2024"},           // digits stay left-to-right inside Arabic
        {"en", "Privacy: سياسة", "Privacy: "},  // a left-to-right sentence with an Arabic word
    };
    desktop::FontBook fonts;
    for (const Case& c : cases) {
        // The pieces come back in the order they are drawn, from left to right, and not in the
        // order of the text. The language sets the direction of the paragraph: the same two words
        // swap places between the "he" and "en" rows.
        const desktop::ShapedLine line = fonts.Shape(c.text, 40, false, false, c.language);
        // With fewer than two pieces the line was not split by direction, and the checks below
        // would say nothing.
        ASSERT_GE(line.pieces.size(), 2u) << c.text;
        // Tests for a prefix and not for equality, so a piece may carry a space at its end.
        EXPECT_EQ(line.pieces.front().utf8.find(c.leftmost), 0u) << c.text << ": leftmost piece is \"" << line.pieces.front().utf8 << "\"";
        for (size_t i = 1; i < line.pieces.size(); ++i)
            EXPECT_EQ(line.pieces[i].x, line.pieces[i - 1].x + line.pieces[i - 1].width) << c.text;
        // Neighbouring pieces touch without a gap or an overlap, so the line is as wide as the
        // place where the last one ends.
        EXPECT_EQ(line.width, line.pieces.back().x + line.pieces.back().width);
    }
}

TEST(FontBook, MissingFontIsNamedOnceWithItsPackageAndDejaVuDrawsInstead) {
    TempDir root;
    const fs::path dejavu = root.path() / "truetype" / "dejavu";
    fs::create_directories(dejavu);
    // The search root holds this one font, so no Arabic font can be found in it. The link needs
    // DejaVu to be installed at the system path.
    fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dejavu / "DejaVuSans.ttf");
    engine::LogCapture log;
    desktop::FontBook fonts({{root.path()}, false});
    const std::string arabic = "سياسة الخصوصية";
    const float w1 = fonts.Width(arabic, 40, false, false, "ar");
    fonts.Shape(arabic + " 1", 40, false, false, "ar");
    fonts.LineHeight(40, "ar");
    // Width, Shape and LineHeight all ran into the missing font, and still one line is logged.
    EXPECT_EQ(log.Count("font Noto Sans Arabic missing: install fonts-noto-core"), 1u);
    EXPECT_GT(w1, 100) << "DejaVu Sans has Arabic letters";
    // The face keeps its role, but its name is that of the font which really draws it.
    EXPECT_EQ(fonts.FamilyName(desktop::Face::Arabic), "DejaVu Sans");
}

// ---------------------------------------------------------------- input

class LifeProbe : public engine::Component {
public:
    std::vector<std::string> events;
    std::vector<engine::Vec3> tilt;  // acceleration seen by each Update
    // Adds one entry a frame, so the index is the frame number. This is what game code sees during
    // the frame; a jolt that lasts one frame would be missed by reading the input afterwards.
    void Update() override { tilt.push_back(GetEngine().input().acceleration()); }
    // The callbacks are written into one list, so their order can be checked and not just their
    // number.
    void OnApplicationFocus(bool f) override { events.push_back(f ? "focus" : "unfocus"); }
    void OnApplicationPause(bool p) override { events.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { events.push_back("quit"); }
};

// Feeds made-up SDL events to the mapper without opening a window. Send queues and maps them,
// Frame lets the engine take them in, and Touches or the probe shows what arrived. Presses and
// lifts belong to a frame, so a test that wants to see both states calls Frame between them.
class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops whatever SDL queued while starting, so a test meets just its own events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        probe = &e.CreateObject("probe").AddComponent<LifeProbe>();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Pushes events through SDL's queue, then hands what SDL delivers to the mapper.
    desktop::DesktopInput::Result Send(std::vector<SDL_Event> events) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on an error.
        for (SDL_Event& ev : events) EXPECT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        // Just the last event's result is returned, and Handled if nothing arrived. A test that
        // needs each result calls Handle itself.
        auto last = desktop::DesktopInput::Result::Handled;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) last = input.Handle(ev, window);
        return last;
    }
    // SDL_Event is a union, so the fields filled in must match the type. Zeroing it first leaves
    // the device id at 0, which marks a real mouse and not a press that SDL made from a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x;
            ev.motion.y = y;
        } else {
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = x;
            ev.button.y = y;
        }
        return ev;
    }
    // The zeroed event has repeat at 0, so it counts as a fresh press.
    static SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = k;
        return ev;
    }
    // For presses and releases, not for motion: in a motion event the same bytes hold another
    // field.
    static SDL_Event Right(Uint32 type, int x, int y) {
        SDL_Event ev = Mouse(type, x, y);
        ev.button.button = SDL_BUTTON_RIGHT;
        return ev;
    }
    // A touch at a fraction of the window, as SDL reports one.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        // The default device differs from SDL_MOUSE_TOUCHID, so the event counts as a real touch.
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = device;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        return ev;
    }
    // This frame's touches as "id:phase@x,y" in canvas pixels, rounded to tens.
    std::string Touches() {
        // A finger with id 0 resting at 540.4, 478 gives "0:S@540,480". B is a touch that began, M
        // one that moved, E one that ended, and S covers the rest. Rounding to tens absorbs the
        // step of 3.2 canvas pixels that one window pixel makes.
        std::string out;
        for (int i = 0; i < e.input().touchCount(); ++i) {
            const engine::Touch t = e.input().GetTouch(i);
            const char* phase = t.phase == engine::TouchPhase::Began ? "B" : t.phase == engine::TouchPhase::Ended ? "E" : t.phase == engine::TouchPhase::Moved ? "M" : "S";
            if (!out.empty()) out += ' ';
            out += fmt::format("{}:{}@{},{}", t.fingerId, phase, std::lround(t.position.x / 10) * 10,
                               std::lround(t.position.y / 10) * 10);
        }
        return out;
    }
    static SDL_Event Window(SDL_WindowEventID id) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = static_cast<Uint8>(id);
        return ev;
    }
    // The order matters: the engine must run its frame before AfterFrame, or a jolt would be gone
    // before any Update had seen it.
    void Frame() {
        e.Frame(1.0 / 60);
        input.AfterFrame();
    }

    // Declared before the mapper, which is built on it, and so destroyed after it. The probe is a
    // component inside this engine, hence the plain pointer.
    engine::Engine e;
    desktop::DesktopInput input{e};
    // A 600 x 600 window: the canvas is 337.5 wide, centred, letter-boxed left and right.
    desktop::Viewport window = desktop::Viewport::Fit(600, 600);
    LifeProbe* probe = nullptr;
};

TEST_F(DesktopInputTest, MouseIsOneFingerInCanvasPixels) {
    const int cx = window.x + window.width / 2;
    Send({Mouse(SDL_MOUSEBUTTONDOWN, cx, 150)});
    Frame();
    ASSERT_TRUE(e.input().GetMouseButtonDown());
    // 600 window pixels show 1920 canvas pixels, so one is worth 3.2: y = 150 becomes 480 and y =
    // 300 becomes 960.
    EXPECT_NEAR(e.input().mousePosition().x, 540, 2);
    EXPECT_NEAR(e.input().mousePosition().y, 480, 2);
    Send({Mouse(SDL_MOUSEMOTION, cx, 300)});
    Frame();
    EXPECT_TRUE(e.input().PointerMoved());
    EXPECT_NEAR(e.input().mousePosition().y, 960, 2);
    // Dragged past each edge, into the letter-box or out of the window: the finger stops on
    // the screen's last pixel.
    const struct {
        int x, y;
        // A pointer to member picks the coordinate to check, so one loop can serve both the side
        // and the top and bottom edges.
        float engine::Vec2::*axis;
        float edge;
    } edges[] = {{599, 300, &engine::Vec2::x, engine::kCanvasWidth - 1},
                 {cx, 700, &engine::Vec2::y, engine::kCanvasHeight - 1},
                 {cx, -50, &engine::Vec2::y, 0}};
    // The button is still down from the press above, so these moves drag the same finger.
    for (const auto& edge : edges) {
        Send({Mouse(SDL_MOUSEMOTION, edge.x, edge.y)});
        Frame();
        // Exact equality is right here, because the position is clamped to the edge and not
        // calculated from the scale.
        EXPECT_EQ(e.input().mousePosition().*edge.axis, edge.edge) << edge.x << "," << edge.y;
    }
    Send({Mouse(SDL_MOUSEMOTION, 1, 300)});  // dragged into the letter-box
    Frame();
    EXPECT_EQ(e.input().mousePosition().x, 0) << "the finger stops at the screen's edge";
    Send({Mouse(SDL_MOUSEBUTTONUP, 1, 300)});
    Frame();
    EXPECT_TRUE(e.input().GetMouseButtonUp());
    Send({Mouse(SDL_MOUSEBUTTONDOWN, 2, 300)});  // a press in the letter-box is off the screen
    Frame();
    // A drag that leaves the canvas is held at its edge, but a press that starts outside puts no
    // finger down at all.
    EXPECT_FALSE(e.input().GetMouseButton());
}

TEST_F(DesktopInputTest, OnlyTheLeftAndRightButtonsPutAFingerDownAndEachOnlyOnce) {
    const int cx = window.x + window.width / 2;
    for (Uint8 button : {Uint8(SDL_BUTTON_MIDDLE), Uint8(SDL_BUTTON_X1), Uint8(SDL_BUTTON_X2)}) {
        SDL_Event press = Mouse(SDL_MOUSEBUTTONDOWN, cx, 150);
        press.button.button = button;
        Send({press});
        Frame();
        EXPECT_EQ(Touches(), "") << "button " << int(button);
    }
    // A second press without a release between (the release went to another window).
    Send({Mouse(SDL_MOUSEBUTTONDOWN, cx, 150), Right(SDL_MOUSEBUTTONDOWN, cx, 250)});
    Frame();
    Send({Mouse(SDL_MOUSEBUTTONDOWN, cx, 200), Right(SDL_MOUSEBUTTONDOWN, cx, 300)});
    Frame();
    // Finger 0 is the left button and finger 1 the right. The repeated presses at 200 and 300 are
    // dropped: both fingers stay where they began, at 150 * 3.2 = 480 and 250 * 3.2 = 800, and do
    // not begin again.
    EXPECT_EQ(Touches(), "0:S@540,480 1:S@540,800");
    // Each button's release lifts its own finger; the middle button's lifts none.
    SDL_Event middleUp = Mouse(SDL_MOUSEBUTTONUP, cx, 150);
    middleUp.button.button = SDL_BUTTON_MIDDLE;
    Send({middleUp});
    Frame();
    EXPECT_EQ(Touches(), "0:S@540,480 1:S@540,800");
    Send({Right(SDL_MOUSEBUTTONUP, cx, 150)});
    Frame();
    // The release came at window y = 150, yet the finger ends at 800, where it was pressed: finger
    // 1 does not follow the mouse.
    EXPECT_EQ(Touches(), "0:S@540,480 1:E@540,800");
}

TEST_F(DesktopInputTest, TheRightButtonHoldsASecondFingerWhereItWasPressed) {
    const int cx = window.x + window.width / 2;  // canvas x 540; window y = canvas y / 3.2
    Send({Right(SDL_MOUSEBUTTONDOWN, cx, 250)});  // on a portal, canvas 540,800
    Frame();
    EXPECT_EQ(Touches(), "1:B@540,800");
    EXPECT_TRUE(e.input().GetMouseButtonDown()) << "alone, it is the primary finger";
    // The mouse goes off to the risen object; the held finger stays put.
    Send({Mouse(SDL_MOUSEMOTION, cx, 100), Mouse(SDL_MOUSEBUTTONDOWN, cx, 100)});
    Frame();
    EXPECT_EQ(Touches(), "0:B@540,320 1:S@540,800");
    Send({Mouse(SDL_MOUSEMOTION, cx, 110), Mouse(SDL_MOUSEBUTTONUP, cx, 110)});
    Frame();
    // The left finger ends where it was let go: 110 * 3.2 = 352, shown as 350. The right one has
    // not moved through all of this.
    EXPECT_EQ(Touches(), "0:E@540,350 1:S@540,800");
    Send({Mouse(SDL_MOUSEBUTTONDOWN, cx, 100)});  // tapped again, still held
    // A frame between press and release gives the engine one frame in which the tap begins and
    // another in which it ends.
    Frame();
    Send({Mouse(SDL_MOUSEBUTTONUP, cx, 100)});
    Frame();
    EXPECT_EQ(Touches(), "0:E@540,320 1:S@540,800");
    Send({Right(SDL_MOUSEBUTTONUP, cx, 100)});  // let go wherever the mouse is
    Frame();
    EXPECT_EQ(Touches(), "1:E@540,800");
    Send({Right(SDL_MOUSEBUTTONDOWN, 2, 300), Mouse(SDL_MOUSEBUTTONDOWN, 2, 300)});  // in the letter-box
    Frame();
    EXPECT_EQ(Touches(), "");
}

TEST_F(DesktopInputTest, TouchesMapToTheirOwnFingersAndSdlsMadeUpEventsAreDropped) {
    // Touches are fractions of the window; canvas x = (fx * 600 - 131) * 3.2, y = fy * 1920.
    Send({Finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 200, 0.5f, 0.75f)});
    Frame();
    // Touches are numbered from 2, because 0 and 1 belong to the mouse buttons. 0.25 * 1920 = 480
    // and 0.75 * 1920 = 1440.
    EXPECT_EQ(Touches(), "2:B@540,480 3:B@540,1440");
    // What SDL makes up: a mouse press from the touch, a touch from the mouse.
    SDL_Event fromTouch = Mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    // SDL marks the mouse events it makes from touches with this device id. Letting them through
    // would put a second finger down for one touch.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send({fromTouch, Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    Send({Finger(SDL_FINGERMOTION, 200, 0.55f, 0.75f), Finger(SDL_FINGERDOWN, 300, 0.01f, 0.5f)});  // letter-box
    Frame();
    // Of the four events one counts, the move: (0.55 * 600 - 131) * 3.2 is about 637, shown as
    // 640. The two made-up events and the touch at x = 6, left of the canvas, leave no finger.
    EXPECT_EQ(Touches(), "2:S@540,480 3:M@640,1440");
    Send({Finger(SDL_FINGERUP, 100, 0.5f, 0.3f)});
    Frame();
    // A lift carries its own position, and the finger ends there: 0.3 * 1920 = 576, shown as 580.
    EXPECT_EQ(Touches(), "2:E@540,580 3:S@640,1440");
    Send({Finger(SDL_FINGERDOWN, 400, 0.5f, 0.1f), Finger(SDL_FINGERUP, 300, 0.5f, 0.5f)});
    Frame();
    EXPECT_EQ(Touches(), "2:B@540,190 3:S@640,1440") << "the lowest free id again; an unknown lift is dropped";

    // Ten fingers in all: touches take 2 to 9, one more is not tracked.
    for (SDL_FingerID f = 500; f < 508; ++f) Send({Finger(SDL_FINGERDOWN, f, 0.5f, 0.5f)});
    Frame();
    // Two touches were down already, so six of the eight new ones find a free number and the last
    // two are dropped.
    EXPECT_EQ(e.input().touchCount(), 8) << Touches();
    // Leaving the app lifts them all; SDL's late lifts change nothing.
    Send({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED), Finger(SDL_FINGERUP, 200, 0.5f, 0.5f)});
    Frame();
    // Lifted touches are reported as Ended for one frame and are gone in the next.
    EXPECT_EQ(e.input().touchCount(), 8);
    for (int i = 0; i < e.input().touchCount(); ++i) EXPECT_EQ(e.input().GetTouch(i).phase, engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Touches(), "");
}

TEST_F(DesktopInputTest, AFingerIdTheSystemUsesAgainAfterALiftIsANewTouch) {
    Send({Finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f)});
    Frame();
    Send({Finger(SDL_FINGERUP, 0, 0.5f, 0.25f)});
    Frame();
    EXPECT_EQ(Touches(), "2:E@540,480");
    Send({Finger(SDL_FINGERDOWN, 0, 0.5f, 0.75f)});
    Frame();
    // B and not M shows that the lift ended the link between the system's id and the old touch.
    // The number 2 was free again and is given out anew.
    EXPECT_EQ(Touches(), "2:B@540,1440");
    Send({Finger(SDL_FINGERMOTION, 0, 0.55f, 0.75f)});
    Frame();
    EXPECT_EQ(Touches(), "2:M@640,1440");
    // Lifted by the app leaving, the system's lift never seen: the id is free again too.
    Send({Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    Frame();
    // The first frame reports the lift and the second clears it, so number 2 is free for the next
    // touch.
    Frame();
    Send({Finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f)});
    Frame();
    EXPECT_EQ(Touches(), "2:B@540,480");
}

TEST_F(DesktopInputTest, KeysStandInForSensorsAndTheBackKey) {
    Send({Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYDOWN, SDLK_UP)});
    Frame();
    // Keys held together add up: Left sets x to -1, Up sets y to 1, and z keeps its resting value
    // of -1.
    EXPECT_EQ(e.input().acceleration(), (engine::Vec3{-1, 1, -1}));
    Send({Key(SDL_KEYUP, SDLK_LEFT), Key(SDL_KEYUP, SDLK_UP)});
    Frame();
    EXPECT_EQ(e.input().acceleration(), desktop::DesktopInput::kRest);

    // Throws away the tilts of earlier frames, so entry 0 is the frame with the jolt and entry 1
    // the one after it.
    probe->tilt.clear();
    Send({Key(SDL_KEYDOWN, SDLK_s)});
    Frame();
    Frame();
    ASSERT_EQ(probe->tilt.size(), 2u);
    // Taking away the resting value leaves just the jolt, whose length does not depend on its
    // direction.
    const engine::Vec3 jolt = probe->tilt[0] - desktop::DesktopInput::kRest;
    EXPECT_GE(jolt.Length(), 2.1f) << "strong enough for the shake detector";
    EXPECT_EQ(probe->tilt[1], desktop::DesktopInput::kRest) << "the jolt lasts one frame";

    Send({Key(SDL_KEYDOWN, SDLK_ESCAPE)});
    Frame();
    EXPECT_TRUE(e.input().GetKeyDown(engine::KeyCode::Escape));
    EXPECT_FALSE(e.input().GetKeyDown(engine::KeyCode::Return));
    Frame();
    EXPECT_FALSE(e.input().GetKeyDown(engine::KeyCode::Escape));
    Send({Key(SDL_KEYDOWN, SDLK_KP_ENTER)});
    Frame();
    // The keypad's Enter reaches the game as Return, so the game has one key to ask for.
    EXPECT_TRUE(e.input().GetKeyDown(engine::KeyCode::Return));
}

TEST_F(DesktopInputTest, EachKeyReachesTheGameAndTheRecordedScriptUnderItsOwnName) {
    using engine::KeyCode;
    std::stringstream script;
    hosts::Recorder recorder(e, script);
    // From here on the mapper's key presses are also written to the stream, so one press can be
    // checked on both sides.
    input.SetRecorder(&recorder);
    struct Case {
        SDL_Keycode key;
        KeyCode code;
        engine::Vec3 tilt;  // while held
        const char* line;
    };
    const engine::Vec3 rest = desktop::DesktopInput::kRest;
    const Case cases[] = {
        {SDLK_LEFT, KeyCode::Left, {-1, 0, -1}, "key left\n"},
        {SDLK_RIGHT, KeyCode::Right, {1, 0, -1}, "key right\n"},
        {SDLK_UP, KeyCode::Up, {0, 1, -1}, "key up\n"},
        {SDLK_DOWN, KeyCode::Down, {0, -1, -1}, "key down\n"},
        {SDLK_SPACE, KeyCode::Space, rest, "key space\n"},
        {SDLK_RETURN, KeyCode::Return, rest, "key return\n"},
        {SDLK_ESCAPE, KeyCode::Escape, rest, "key escape\n"},
        {SDLK_AC_BACK, KeyCode::Escape, rest, "key escape\n"},
        {SDLK_s, KeyCode::S, rest, "shake\n"},  // the jolt is over once the frame has seen it
    };
    // Holds each code that occurs in the table, so a press is checked to set its own key and none
    // of the others.
    const KeyCode all[] = {KeyCode::Escape, KeyCode::Space, KeyCode::Return, KeyCode::Left,
                           KeyCode::Right,  KeyCode::Up,    KeyCode::Down,   KeyCode::S};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Empties the stream, so the text searched below comes from this key alone.
        script.str("");
        Send({Key(SDL_KEYDOWN, c.key)});
        Frame();
        for (KeyCode k : all) EXPECT_EQ(e.input().GetKeyDown(k), k == c.code) << static_cast<int>(k);
        EXPECT_EQ(e.input().acceleration(), c.tilt);
        EXPECT_NE(script.str().find(c.line), std::string::npos) << script.str();
        // The system's key repeat while held is not another press.
        SDL_Event repeat = Key(SDL_KEYDOWN, c.key);
        // SDL sets this flag on the key-down events it repeats while a key is held.
        repeat.key.repeat = 1;
        Send({repeat});
        Frame();
        EXPECT_FALSE(e.input().GetKeyDown(c.code));
        EXPECT_EQ(e.input().acceleration(), c.tilt);
        Send({Key(SDL_KEYUP, c.key)});
        Frame();
        EXPECT_EQ(e.input().acceleration(), rest);
        // The first and the last find agree when the line occurs once. That it occurs at all was
        // checked above, since two failed searches would agree as well.
        EXPECT_EQ(script.str().find(c.line), script.str().rfind(c.line)) << "recorded once:\n" << script.str();
    }
}

TEST_F(DesktopInputTest, LeavingTheWindowIsTheAppGoingToTheBackground) {
    struct Case {
        const char* what;
        // H switches back and forth, so the same event is used to leave and to return; the other
        // two ways have an event for each direction.
        std::vector<SDL_Event> away, back;
    };
    const Case cases[] = {
        {"H key", {Key(SDL_KEYDOWN, SDLK_h)}, {Key(SDL_KEYDOWN, SDLK_h)}},
        {"focus", {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}},
        {"minimise", {Window(SDL_WINDOWEVENT_MINIMIZED)}, {Window(SDL_WINDOWEVENT_RESTORED)}},
    };
    for (const Case& c : cases) {
        probe->events.clear();
        // Leaves a finger and a tilt key down, so that there is something to let go of when the
        // app goes away.
        Send({Mouse(SDL_MOUSEBUTTONDOWN, window.x + 10, 10), Key(SDL_KEYDOWN, SDLK_LEFT)});
        Send(c.away);
        EXPECT_TRUE(input.inBackground()) << c.what;
        // Read without a frame between: the sensors go to rest at once, since a game in the
        // background might not get another frame.
        EXPECT_EQ(e.input().acceleration(), desktop::DesktopInput::kRest) << c.what << ": the sensors stop too";
        EXPECT_FALSE(e.hasFocus()) << c.what;
        EXPECT_TRUE(e.paused()) << c.what;
        Send(c.back);
        EXPECT_FALSE(input.inBackground()) << c.what;
        // The order is part of the check: focus goes before the pause and comes back after the
        // resume.
        EXPECT_EQ(probe->events, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"})) << c.what;
        // One frame reports the finger's lift and the next clears it, after which no button may be
        // down.
        Frame();
        Frame();
        EXPECT_FALSE(e.input().GetMouseButton()) << c.what << ": the finger was lifted when the app left";
        EXPECT_EQ(e.input().acceleration(), desktop::DesktopInput::kRest) << c.what << ": no tilt left over";
        // The release that arrives after the return, as from a key held all the while; the next
        // case then starts with the key up.
        Send({Key(SDL_KEYUP, SDLK_LEFT)});
    }
}

TEST_F(DesktopInputTest, MappingANewWindowIsNotLeavingTheApp) {
    // What X11 delivers while a window first appears.
    Send({Window(SDL_WINDOWEVENT_SHOWN), Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN),
          Window(SDL_WINDOWEVENT_EXPOSED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(input.inBackground());
    // The message is evaluated when the check fails, and then the list has an entry, so front() is
    // not called on an empty one.
    EXPECT_TRUE(probe->events.empty()) << probe->events.front();
}

TEST_F(DesktopInputTest, WindowEventsThatUncoverTheScreenAskForARedraw) {
    using R = desktop::DesktopInput::Result;
    // The order of the rows matters: minimised is followed by restored and focus lost by focus
    // gained, so the app ends in the foreground, as the last check expects.
    const std::pair<SDL_WindowEventID, R> cases[] = {
        {SDL_WINDOWEVENT_SHOWN, R::Redraw},        {SDL_WINDOWEVENT_EXPOSED, R::Redraw},
        {SDL_WINDOWEVENT_SIZE_CHANGED, R::Redraw}, {SDL_WINDOWEVENT_MINIMIZED, R::Handled},
        {SDL_WINDOWEVENT_RESTORED, R::Redraw},     {SDL_WINDOWEVENT_MAXIMIZED, R::Redraw},
        {SDL_WINDOWEVENT_MOVED, R::Handled},       {SDL_WINDOWEVENT_FOCUS_LOST, R::Handled},
        {SDL_WINDOWEVENT_FOCUS_GAINED, R::Handled},
    };
    // Calls Handle directly, because Send would return just the last result.
    for (const auto& [event, result] : cases)
        EXPECT_EQ(input.Handle(Window(event), window), result) << int(event);
    EXPECT_FALSE(input.inBackground());
}

TEST_F(DesktopInputTest, ClosingTheWindowQuitsTheApp) {
    EXPECT_EQ(Send({Window(SDL_WINDOWEVENT_CLOSE)}), desktop::DesktopInput::Result::Quit);
    EXPECT_TRUE(e.quitRequested());
    // Closing sends the quit alone, with no loss of focus and no pause before it.
    EXPECT_EQ(probe->events, std::vector<std::string>{"quit"});
}

TEST(DesktopInputQuit, TheSystemsQuitRequestQuitsTheApp) {
    engine::Engine e;
    desktop::DesktopInput input(e);
    SDL_Event ev{};
    // This event comes from the system and not from a window. It is handed straight to the mapper,
    // so SDL's event queue need not be started.
    ev.type = SDL_QUIT;
    EXPECT_EQ(input.Handle(ev, desktop::Viewport::Fit(600, 600)), desktop::DesktopInput::Result::Quit);
    EXPECT_TRUE(e.quitRequested());
}

// ---------------------------------------------------------------- sound

TEST(SoundSynth, GameSoundsAreRegisteredAndShapedAsNamed) {
    engine::Audio audio;
    desktop::RegisterGameSounds(audio);
    struct Want {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // The limits are in seconds and apart enough to tell a short click, a sweep, a fanfare and a
    // loop from each other.
    for (const Want& w : {Want{"click", 0.01, 0.06}, Want{"in", 0.08, 0.25}, Want{"out", 0.08, 0.25},
                          Want{"win", 0.5, 1.5}, Want{"music", 3, 12}}) {
        auto clip = audio.Clip(w.name);
        ASSERT_TRUE(clip) << w.name;
        EXPECT_GE(clip->Duration(), w.minSeconds) << w.name;
        EXPECT_LE(clip->Duration(), w.maxSeconds) << w.name;
        // The loudest sample has to be above 0.2 to be heard and may not pass 1, the full range of
        // a sample.
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f) << w.name;
        EXPECT_LE(peak, 1.0f) << w.name;
    }
    // "in" rises and "out" falls: count zero crossings in each half.
    auto crossings = [](const engine::AudioClip& c, bool second) {
        // With an odd number of samples the second half is one longer. The loop starts at from + 1
        // because it looks back by one, so it does not read before the half.
        const size_t half = c.samples.size() / 2, from = second ? half : 0, to = second ? c.samples.size() : half;
        int n = 0;
        // Adds 1 at each change of sign, with zero counted as positive: -1, 1, 1, -1 gives 2. A
        // higher tone crosses zero more often in the same time.
        for (size_t i = from + 1; i < to; ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
        return n;
    };
    EXPECT_GT(crossings(*audio.Clip("in"), true), crossings(*audio.Clip("in"), false));
    EXPECT_LT(crossings(*audio.Clip("out"), true), crossings(*audio.Clip("out"), false));
    // The music loops without a click: its last sample leads into its first like any two neighbours.
    const auto& m = audio.Clip("music")->samples;
    float largestStep = 0;
    for (size_t i = 1; i < m.size(); ++i) largestStep = std::max(largestStep, std::abs(m[i] - m[i - 1]));
    // At the loop's end the last sample is followed by the first. The jump between them may be no
    // larger than the largest one already inside the music.
    EXPECT_LE(std::abs(m.front() - m.back()), largestStep);
}

TEST(SoundSynth, TheFiveClipsComeWithOrWithoutAWorkerThread) {
    for (bool threaded : {true, false}) {
        // Both ways give a future, and get() waits for the worker or takes what was made without
        // one.
        auto clips = desktop::SynthesizeGameSoundsSoon(threaded).get();
        std::vector<std::string> names;
        // A missing clip becomes an empty name, so the comparison fails with a readable list and
        // no null pointer is read.
        for (const auto& c : clips) names.push_back(c ? c->name : "");
        EXPECT_EQ(names, (std::vector<std::string>{"click", "in", "out", "win", "music"})) << "threaded " << threaded;
        // The last clip is the music, by the order just checked. Equal samples show that making it
        // twice, on whatever thread, gives the same sound.
        EXPECT_EQ(clips.back()->samples, desktop::SoundSynth().Music()->samples) << "threaded " << threaded;
    }
}

TEST(SdlAudio, SourcesPlayLoopAndStopOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto audio = desktop::SdlAudio::Open();
    ASSERT_TRUE(audio) << "the dummy audio driver always opens";
    desktop::SoundSynth synth;
    auto music = synth.Music();
    auto click = synth.Click();
    // The caller chooses the source number and uses it later to ask about or stop the voice. The
    // music loops, so it cannot run out by itself during the checks below.
    audio->Play(1, *music, 0.5f, true);
    audio->Play(2, *click, 1, false);
    EXPECT_TRUE(audio->IsPlaying(1));
    EXPECT_TRUE(audio->IsPlaying(2));
    audio->SetPaused(true);
    EXPECT_TRUE(audio->IsPlaying(1)) << "a paused voice still holds its place";
    audio->SetPaused(false);
    audio->Stop(1);
    EXPECT_FALSE(audio->IsPlaying(1));
    // An unknown number is a plain "not playing" and not an error.
    EXPECT_FALSE(audio->IsPlaying(99)) << "a source that never played";
    // Starts 80 clicks, numbered 10 to 89. When the channels run out the newest sound must still
    // get one, so the check is on the last number.
    for (uint64_t s = 10; s < 90; ++s) audio->Play(s, *click, 1, false);  // more voices than channels
    EXPECT_TRUE(audio->IsPlaying(89));
}
