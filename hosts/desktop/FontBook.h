#pragma once
// Fonts for every language the game shows, opened lazily (the CJK and emoji files are
// tens of megabytes), and the text shaping the renderer and the UI layout share.
//
// SDL_ttf shapes one run with one font in one direction and has no fallback, so a line
// is cut into pieces here: by bidi level (fribidi), by the font that has each glyph
// (the language's font first, then the font of the character's script, then DejaVu)
// and by script. Pieces come back left to right with their offsets.
//
// Main thread only.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "hosts/desktop/EmojiAtlas.h"
#include "hosts/desktop/SdlHandles.h"

#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace desktop {

enum class Face : uint8_t { Sans, Arabic, Hebrew, Thai, Devanagari, CjkSC, CjkTC, CjkJP, CjkKR, Emoji };
constexpr int kFaceCount = 10;

// One piece of a shaped line: one font, one direction, one script.
struct TextPiece {
    std::string utf8;
    Face face = Face::Sans;
    int style = 0;          // TTF_STYLE_BOLD / TTF_STYLE_ITALIC as asked
    bool rtl = false;
    std::string script;     // ISO 15924 tag handed to HarfBuzz
    int x = 0;              // left edge within the line, pixels
    int width = 0;          // advance, pixels (scaled for emoji)
    int ascent = 0;         // baseline below the piece's top, pixels (scaled for emoji)
    float scale = 1;        // the emoji font has one bitmap size: drawn scaled
    bool colour = false;    // keeps its own colours; only the opacity applies
};

struct ShapedLine {
    std::vector<TextPiece> pieces;  // left to right
    int width = 0;
    int ascent = 0;    // baseline below the top of the line box
    int lineSkip = 0;  // height of the line box
};

struct FontBookOptions {
    // Folders holding Debian's font trees (truetype/..., opentype/...), searched in order.
    std::vector<std::filesystem::path> fontRoots{"/usr/share/fonts", "/usr/local/share/fonts"};
    // Ask fc-match for fonts that are not at their Debian paths.
    bool askFontconfig = true;
};

class FontBook : public engine::ITextMeasurer {
public:
    explicit FontBook(FontBookOptions options = {});
    ~FontBook() override;
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // ITextMeasurer: canvas pixels, measured the way Shape lays the text out.
    float Width(const std::string& utf8, float size, bool bold, bool italic, const std::string& language) override;
    float LineHeight(float size, const std::string& language) override;

    // Lays out one line at `pixelSize` (font em size in output pixels).
    ShapedLine Shape(const std::string& utf8, int pixelSize, bool bold, bool italic, const std::string& language);
    // White, alpha-blended pixels of a piece of a line shaped at `pixelSize` (tinted when
    // drawn). Null when no font is available.
    SurfacePtr Render(const TextPiece& piece, int pixelSize);
    // Colour emoji come from the atlas in `dir` (see EmojiAtlas, read at first use) instead
    // of the emoji font, for a build that does not ship that font.
    void UseEmojiAtlas(std::filesystem::path dir) { _emojiAtlas = std::move(dir); }
    // A colour emoji (one glyph or a joined sequence) at the font's own bitmap size;
    // null when the emoji font is missing or has no such glyph.
    SurfacePtr RenderEmoji(const std::string& utf8);

    // Code points of `utf8` that the font chosen for them lacks (would draw as boxes).
    std::vector<char32_t> MissingGlyphs(const std::string& utf8, const std::string& language, bool bold = false);
    // The face that draws a language's text before per-character fallback. Accepts
    // "ru", "ru-RU", "zh-Hans", "zh_TW", "zh-Hant", "iw" and the like.
    static Face LanguageFace(const std::string& language);
    static bool IsRightToLeft(const std::string& language);
    // Family name of the font that serves `face` ("" when none is installed).
    std::string FamilyName(Face face);
    // Number of font files opened so far (each size is one open font).
    size_t openFonts() const { return _open.size(); }

private:
    struct FileRef {
        bool resolved = false;
        bool found = false;
        std::string path;
        long index = 0;
    };
    struct Chosen {
        TTF_Font* font = nullptr;
        Face face = Face::Sans;  // the face really used (DejaVu when the asked one is missing)
    };
    struct OpenFont {
        uint64_t key;
        FontPtr font;
    };

    Chosen Font(Face face, int style, int pixelSize);
    const FileRef& File(Face face, int fileStyle);
    FileRef Locate(Face face, int fileStyle);
    bool Provides(Face face, int style, int pixelSize, char32_t cp);
    std::vector<Face> Itemize(const std::u32string& text, Face primary, int style, int pixelSize);
    // Direction and script are per call in SDL_ttf's font state: set before each use.
    void Prepare(TTF_Font* font, const TextPiece& piece);

    FontBookOptions _options;
    bool _ttfReady = false;
    FileRef _files[kFaceCount][4];
    std::set<std::string> _warned;
    std::list<OpenFont> _open;  // most recently used first
    std::unordered_map<uint64_t, std::list<OpenFont>::iterator> _openIndex;
    std::unordered_map<std::string, float> _widths;
    std::filesystem::path _emojiAtlas;
    std::optional<EmojiAtlas> _atlas;
    bool _atlasTried = false;
};

// The engine's font book: one per engine, shared by the window and screenshots.
class FontSystem : public engine::EngineSystem {
public:
    explicit FontSystem(engine::Engine&) : fonts(std::make_shared<FontBook>()) {}
    std::shared_ptr<FontBook> fonts;
};

inline FontBook& FontsOf(engine::Engine& e) { return *e.Get<FontSystem>().fonts; }

}  // namespace desktop
