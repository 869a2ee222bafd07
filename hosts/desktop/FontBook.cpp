// FontBook sections:
//   1. the font table (Debian paths and packages)
//   2. character classes (scripts, marks, emoji)
//   3. finding and opening fonts
//   4. itemizing and shaping a line
//   5. measuring
#include "hosts/desktop/FontBook.h"

#include "engine/core/Log.h"
#include "hosts/desktop/BidiText.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

// The environment handed to posix_spawnp. It is declared outside the namespaces so that it names
// the C library's variable.
extern char** environ;

namespace desktop {
namespace {

// ------------------------------------------------------------ 1. the font table

struct FaceInfo {
    // The name the font itself reports; FamilyIs and the fc-match check compare it without regard
    // to case.
    const char* family;
    const char* package;
    const char* files[4];  // regular, bold, italic, bold italic (relative to a font root)
    long ttcIndex;         // face index in a collection, checked against the family name
};

// One collection file holds all four CJK families, so their table rows differ in the face index.
constexpr const char* kCjkRegular = "opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "opentype/noto/NotoSansCJK-Bold.ttc";

// Rows must stand in the order of the Face enum, as Index(face) is the subscript. A null file
// means that the style has none: Font then takes a plainer file and SDL_ttf fakes the rest.
const FaceInfo kFaces[kFaceCount] = {
    {"DejaVu Sans", "fonts-dejavu-core",
     {"truetype/dejavu/DejaVuSans.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf", "truetype/dejavu/DejaVuSans-Oblique.ttf",
      "truetype/dejavu/DejaVuSans-BoldOblique.ttf"},
     0},
    {"Noto Sans Arabic", "fonts-noto-core",
     {"truetype/noto/NotoSansArabic-Regular.ttf", "truetype/noto/NotoSansArabic-Bold.ttf", nullptr, nullptr}, 0},
    {"Noto Sans Hebrew", "fonts-noto-core",
     {"truetype/noto/NotoSansHebrew-Regular.ttf", "truetype/noto/NotoSansHebrew-Bold.ttf", nullptr, nullptr}, 0},
    {"Noto Sans Thai", "fonts-noto-core",
     {"truetype/noto/NotoSansThai-Regular.ttf", "truetype/noto/NotoSansThai-Bold.ttf", nullptr, nullptr}, 0},
    {"Noto Sans Devanagari", "fonts-noto-core",
     {"truetype/noto/NotoSansDevanagari-Regular.ttf", "truetype/noto/NotoSansDevanagari-Bold.ttf", nullptr, nullptr}, 0},
    {"Noto Sans CJK SC", "fonts-noto-cjk", {kCjkRegular, kCjkBold, nullptr, nullptr}, 2},
    {"Noto Sans CJK TC", "fonts-noto-cjk", {kCjkRegular, kCjkBold, nullptr, nullptr}, 3},
    {"Noto Sans CJK JP", "fonts-noto-cjk", {kCjkRegular, kCjkBold, nullptr, nullptr}, 0},
    {"Noto Sans CJK KR", "fonts-noto-cjk", {kCjkRegular, kCjkBold, nullptr, nullptr}, 1},
    {"Noto Color Emoji", "fonts-noto-color-emoji", {"truetype/noto/NotoColorEmoji.ttf", nullptr, nullptr, nullptr}, 0},
};

// The colour emoji font carries one bitmap strike of 109 ppem (136 x 128 pixels).
constexpr int kEmojiPixelSize = 109;
// Larger requests are shaped at this size; Width scales the result back up, so a size of 1280 is
// measured at 640 and doubled.
constexpr int kMaxPixelSize = 640;
// Past this many, the font unused for longest is closed. A TTF_Font pointer is therefore good only
// until a later call to Font.
constexpr size_t kMaxOpenFonts = 48;
constexpr size_t kMaxCachedWidths = 8192;

// Subscript as in FaceInfo::files: bit 0 is bold and bit 1 italic, the values of SDL_ttf's style
// flags.
const char* kStyleNames[4] = {"", " Bold", " Oblique", " Bold Oblique"};

int Index(Face f) { return static_cast<int>(f); }

// ------------------------------------------------------------ 2. character classes

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsArabic(char32_t c) {
    return In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
           In(c, 0xFE70, 0xFEFF);
}
bool IsHebrew(char32_t c) { return In(c, 0x0590, 0x05FF) || In(c, 0xFB1D, 0xFB4F); }
bool IsThai(char32_t c) { return In(c, 0x0E00, 0x0E7F); }
bool IsDevanagari(char32_t c) { return In(c, 0x0900, 0x097F) || In(c, 0xA8E0, 0xA8FF) || In(c, 0x1CD0, 0x1CFF); }
bool IsKana(char32_t c) { return In(c, 0x3040, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F); }
bool IsHangul(char32_t c) { return In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xAC00, 0xD7AF); }
// Contains kana and hangul as well, so code that tells them apart has to test those first.
bool IsCjk(char32_t c) {
    return IsKana(c) || IsHangul(c) || In(c, 0x2E80, 0x2FDF) || In(c, 0x3000, 0x303F) || In(c, 0x3100, 0x312F) ||
           In(c, 0x3190, 0x9FFF) || In(c, 0xF900, 0xFAFF) || In(c, 0xFE30, 0xFE4F) || In(c, 0xFF00, 0xFFEF) ||
           In(c, 0x20000, 0x3FFFF);
}
// A symbol outside this block, such as U+2764, can count as emoji in Itemize only when U+FE0F
// follows it.
bool IsEmojiBlock(char32_t c) { return In(c, 0x1F000, 0x1FAFF); }

// Invisible format characters: HarfBuzz hides them, so no font needs a glyph.
bool IsIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || In(c, 0x180B, 0x180F) || In(c, 0x200B, 0x200F) || In(c, 0x202A, 0x202E) ||
           In(c, 0x2060, 0x206F) || c == 0xFEFF || In(c, 0xFE00, 0xFE0F) || In(c, 0xE0000, 0xE0FFF);
}

// Characters that belong to the character before them (marks, joiners, selectors).
bool JoinsPrevious(char32_t c) {
    // The last range is the skin tones, which must stay in one piece with the emoji they colour.
    return IsIgnorable(c) || In(c, 0x0300, 0x036F) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) ||
           In(c, 0x20D0, 0x20FF) || In(c, 0xFE20, 0xFE2F) || In(c, 0x1F3FB, 0x1F3FF);
}

// Punctuation, digits and symbols shared by all scripts: they stay in the running font.
bool IsCommon(char32_t c) {
    // In ASCII, all but the letters is common, including the space and the digits.
    if (c < 0x80) return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    return In(c, 0x00A0, 0x00BF) || c == 0x00D7 || c == 0x00F7 || In(c, 0x2000, 0x2BFF);
}

// ISO 15924 tag of a character's script, or null for common characters.
const char* ScriptOf(char32_t c) {
    // U+00D7 and U+00F7, the multiplication and division signs, sit among the accented letters but
    // are common characters.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (In(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) ||
        In(c, 0x1E00, 0x1EFF))
        return "Latn";
    if (In(c, 0x0370, 0x03FF) || In(c, 0x1F00, 0x1FFF)) return "Grek";
    if (In(c, 0x0400, 0x052F)) return "Cyrl";
    if (IsHebrew(c)) return "Hebr";
    if (IsArabic(c)) return "Arab";
    if (IsThai(c)) return "Thai";
    if (IsDevanagari(c)) return "Deva";
    // Kana and hangul come before the IsCjk test, which would label them Hani.
    if (IsKana(c)) return In(c, 0x3040, 0x309F) ? "Hira" : "Kana";
    if (IsHangul(c)) return "Hang";
    if (IsCjk(c)) return "Hani";
    return nullptr;
}

// A tab becomes a space before the control test, or the words around it would run together. Line
// feeds are dropped, so the text is treated as one line.
std::u32string Sanitize(std::u32string text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c == U'\t') c = U' ';
        if (c < 0x20 || In(c, 0x7F, 0x9F)) continue;  // control characters would show as boxes
        out.push_back(c);
    }
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Splits a language or locale name in lower case: "zh-Hant_TW" gives zh, hant, tw. An empty name
// gives one empty part, so front() is valid for callers.
std::vector<std::string> Subtags(const std::string& language) {
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : Lower(language)) {
        if (ch == '-' || ch == '_' || ch == '.' || ch == '@') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    parts.push_back(cur);
    return parts;
}

// ------------------------------------------------------------ 3. finding fonts

struct FcResult {
    std::string file;
    long index = 0;
    std::string family;
    std::string style;
};

// Runs fc-match (no shell) for a family and style; nullopt when it cannot run.
std::optional<FcResult> FcMatch(const std::string& pattern) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its answer into the pipe, and its error messages go to /dev/null.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The argument list needs writable character pointers, so each argument is a local string that
    // outlives the spawn call.
    std::string prog = "fc-match", fmt = "-f", format = "%{file}\t%{index}\t%{family}\t%{style}\n";
    std::string pat = pattern;
    std::vector<char*> argv{prog.data(), fmt.data(), format.data(), pat.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end must be closed before reading, or read would wait for an end of
    // file that does not come.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[1024];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
        int status = 0;
        // Collects the finished child so that no zombie is left. Reading comes first, as a child
        // blocked on a full pipe would never exit.
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    if (rc != 0 || out.empty()) return std::nullopt;
    FcResult r;
    std::vector<std::string> fields;
    size_t start = 0;
    // Runs one step past the end to close the last field. The newline in the format leaves an
    // extra empty field, so a normal answer has five.
    for (size_t i = 0; i <= out.size(); ++i) {
        if (i == out.size() || out[i] == '\t' || out[i] == '\n') {
            fields.push_back(out.substr(start, i - start));
            start = i + 1;
        }
    }
    if (fields.size() < 4) return std::nullopt;
    r.file = fields[0];
    r.index = std::strtol(fields[1].c_str(), nullptr, 10);
    r.family = fields[2];
    r.style = fields[3];
    return r;
}

bool FamilyIs(TTF_Font* font, const char* family) {
    const char* name = TTF_FontFaceFamilyName(font);
    return name && Lower(name) == Lower(family);
}

// Packs the face from bit 32 up, the style in bits 24 and 25, and the size in the low 24 bits.
// Face 1, bold, 32 pixels gives 0x101000020.
uint64_t FontKey(Face face, int style, int px) {
    return (static_cast<uint64_t>(Index(face)) << 32) | (static_cast<uint64_t>(style & 3) << 24) |
           static_cast<uint64_t>(px & 0xFFFFFF);
}

}  // namespace

// A failed start does not throw: Font then returns no font, and drawing and measuring fall back
// from there.
FontBook::FontBook(FontBookOptions options) : _options(std::move(options)) {
    if (TTF_Init() != 0)
        engine::Log::Errorf("text: cannot start SDL_ttf ({}); text is not drawn", TTF_GetError());
    else
        _ttfReady = true;
}

FontBook::~FontBook() {
    // The index holds iterators into _open, so it goes first.
    _openIndex.clear();
    _open.clear();  // fonts close before the library they belong to
    if (_ttfReady) TTF_Quit();
}

// The first subtag picks the font. For Chinese the later ones are searched for a Traditional
// script or region: zh_TW and zh-Hant give CjkTC, plain zh gives CjkSC. Languages not listed use
// DejaVu.
Face FontBook::LanguageFace(const std::string& language) {
    const auto tags = Subtags(language);
    const std::string& lang = tags.front();
    if (lang == "ar" || lang == "fa" || lang == "ur") return Face::Arabic;
    if (lang == "he" || lang == "iw" || lang == "yi") return Face::Hebrew;
    if (lang == "th") return Face::Thai;
    if (lang == "hi" || lang == "mr" || lang == "ne") return Face::Devanagari;
    if (lang == "ja") return Face::CjkJP;
    if (lang == "ko") return Face::CjkKR;
    if (lang == "zh") {
        for (size_t i = 1; i < tags.size(); ++i)
            if (tags[i] == "hant" || tags[i] == "tw" || tags[i] == "hk" || tags[i] == "mo") return Face::CjkTC;
        return Face::CjkSC;
    }
    return Face::Sans;
}

// Must list the same languages as the Arabic and Hebrew cases of LanguageFace.
bool FontBook::IsRightToLeft(const std::string& language) {
    const std::string lang = Subtags(language).front();
    return lang == "ar" || lang == "fa" || lang == "ur" || lang == "he" || lang == "iw" || lang == "yi";
}

// Looks for the file under each font root in order, then asks fontconfig if allowed, and at last
// checks which face of the file carries the family.
FontBook::FileRef FontBook::Locate(Face face, int fileStyle) {
    const FaceInfo& info = kFaces[Index(face)];
    FileRef ref;
    // Set for a miss as well, so that File does not search again.
    ref.resolved = true;
    const char* rel = info.files[fileStyle];
    if (!rel) return ref;
    for (const auto& root : _options.fontRoots) {
        std::error_code ec;
        auto p = root / rel;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        ref.found = true;
        ref.path = p.string();
        ref.index = info.ttcIndex;
        break;
    }
    if (!ref.found && _options.askFontconfig) {
        static const char* kFcStyles[4] = {"Regular", "Bold", "Italic", "Bold Italic"};
        // The pattern looks like "Noto Sans Thai:style=Bold".
        if (auto m = FcMatch(std::string(info.family) + ":style=" + kFcStyles[fileStyle])) {
            // fc-match always answers with something: only take the family we asked for.
            const std::string style = Lower(m->style);
            // Only a style that was asked for is checked; a regular request takes whatever style
            // comes back.
            const bool boldOk = !(fileStyle & 1) || style.find("bold") != std::string::npos;
            const bool italicOk = !(fileStyle & 2) || style.find("italic") != std::string::npos ||
                                  style.find("oblique") != std::string::npos;
            // Searches within the answer instead of comparing it whole, because fontconfig may
            // list several names for one family.
            if (Lower(m->family).find(Lower(info.family)) != std::string::npos && boldOk && italicOk) {
                ref.found = true;
                ref.path = m->file;
                ref.index = m->index;
            }
        }
    }
    if (!ref.found) return ref;
    // A collection holds several families: make sure the index names the one we want.
    FontPtr probe(TTF_OpenFontIndex(ref.path.c_str(), 12, ref.index));
    if (probe && FamilyIs(probe.get(), info.family)) return ref;
    // If the expected index cannot be opened, the number of faces is unknown and just face 0 is
    // tried.
    const long faces = probe ? TTF_FontFaces(probe.get()) : 1;
    for (long i = 0; i < faces; ++i) {
        FontPtr f(TTF_OpenFontIndex(ref.path.c_str(), 12, i));
        if (f && FamilyIs(f.get(), info.family)) {
            ref.index = i;
            return ref;
        }
    }
    if (probe) return ref;  // a file at the Debian path under another name: use it anyway
    // No usable face could be opened: the file counts as missing, so File warns and Font falls
    // back.
    ref.found = false;
    return ref;
}

// Remembers hits and misses alike, so the search, which may start a process, runs at most once for
// a face and file style.
const FontBook::FileRef& FontBook::File(Face face, int fileStyle) {
    FileRef& ref = _files[Index(face)][fileStyle];
    if (ref.resolved) return ref;
    ref = Locate(face, fileStyle);
    const FaceInfo& info = kFaces[Index(face)];
    // A style that has no file in the table is not reported, as no package would bring it.
    if (!ref.found && info.files[fileStyle]) {
        // One line per missing file, naming the package that brings it.
        std::string what = std::string(info.family) + kStyleNames[fileStyle];
        if (_warned.insert("font:" + what).second)
            engine::Log::Warningf("font {} missing: install {}", what, info.package);
    }
    return ref;
}

// Returns an open font and the face it really belongs to, which is DejaVu when the requested one
// is missing. Callers that need the exact face must compare it. The font stays owned by the cache.
FontBook::Chosen FontBook::Font(Face face, int style, int pixelSize) {
    if (!_ttfReady) return {};
    // Keeps the two bits that serve as a subscript into the file table.
    style &= TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    Face actual = face;
    if (!File(face, 0).found) {
        if (face == Face::Sans) return {};
        actual = Face::Sans;  // the language's font is missing: DejaVu draws what it can
        if (!File(actual, 0).found) return {};
    }
    if (actual == Face::Emoji) style = 0;  // colour bitmaps: no faked bold or slant
    // Zero marks the emoji font, so requests of all sizes share the one open font with its fixed
    // strike.
    const int px = actual == Face::Emoji ? 0 : std::clamp(pixelSize, 1, kMaxPixelSize);
    const uint64_t key = FontKey(actual, style, px);
    if (auto it = _openIndex.find(key); it != _openIndex.end()) {
        // Moves the entry to the front as the latest used. Splicing keeps list iterators valid, so
        // _openIndex needs no update.
        _open.splice(_open.begin(), _open, it->second);
        return {it->second->font.get(), actual};
    }
    // The closest file: as asked, else bold only, else regular; SDL_ttf fakes the rest.
    int fileStyle = 0;
    // Bold italic (3) tries files 3, 1 and 0; italic alone (2) tries 2, then 0.
    for (int candidate : {style, style & TTF_STYLE_BOLD, 0}) {
        if (kFaces[Index(actual)].files[candidate] && File(actual, candidate).found) {
            fileStyle = candidate;
            break;
        }
    }
    const FileRef& ref = File(actual, fileStyle);
    FontPtr font(TTF_OpenFontIndex(ref.path.c_str(), px ? px : kEmojiPixelSize, ref.index));
    if (!font) {
        if (_warned.insert("open:" + ref.path).second)
            engine::Log::Warningf("font file {} cannot be opened: {}", ref.path, TTF_GetError());
        // Keeps later calls from trying this file again. DejaVu gives up here instead of calling
        // Font once more, which ends the recursion.
        _files[Index(actual)][fileStyle].found = false;
        return actual == Face::Sans ? Chosen{} : Font(Face::Sans, style, pixelSize);
    }
    // Only what the file lacks is faked: bold italic from a bold file leaves 3 & ~1 = 2, a slant.
    TTF_SetFontStyle(font.get(), style & ~fileStyle);  // fixed for the font's life: no cache flushes
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    // The new font goes in at the front and closing works from the back, so the one about to be
    // returned survives the trim.
    _open.push_front(OpenFont{key, std::move(font)});
    _openIndex[key] = _open.begin();
    while (_open.size() > kMaxOpenFonts) {
        _openIndex.erase(_open.back().key);
        _open.pop_back();
    }
    return {_open.front().font.get(), actual};
}

// The face is compared because Font may have stood in DejaVu, whose glyphs say nothing about the
// face asked for.
bool FontBook::Provides(Face face, int style, int pixelSize, char32_t cp) {
    Chosen c = Font(face, style, pixelSize);
    return c.font && c.face == face && TTF_GlyphIsProvided32(c.font, cp);
}

// Names the font really opened, so a missing language font shows up as DejaVu's name.
std::string FontBook::FamilyName(Face face) {
    Chosen c = Font(face, 0, 32);
    if (!c.font) return "";
    const char* name = TTF_FontFaceFamilyName(c.font);
    return name ? name : "";
}

// ------------------------------------------------------------ 4. itemizing and shaping

std::vector<Face> FontBook::Itemize(const std::u32string& text, Face primary, int style, int px) {
    // CJK characters in a non-CJK language: pick the variant by the text's own kana/hangul.
    Face cjk = Face::CjkSC;
    // A CJK language uses its own variant for all Han characters. Elsewhere the first kana or
    // hangul in the text decides, and text with neither gets the Simplified Chinese font.
    if (primary == Face::CjkSC || primary == Face::CjkTC || primary == Face::CjkJP || primary == Face::CjkKR) {
        cjk = primary;
    } else {
        for (char32_t c : text) {
            if (IsKana(c)) { cjk = Face::CjkJP; break; }
            if (IsHangul(c)) { cjk = Face::CjkKR; break; }
        }
    }
    std::vector<Face> faces(text.size(), primary);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // A mark takes its base's font without a glyph check: a font change would start a new
        // piece, and the shaper could no longer join the two.
        if (i > 0 && JoinsPrevious(c)) {
            faces[i] = faces[i - 1];
            continue;
        }
        // Spaces, digits and punctuation stay in the running font if it has them, which keeps
        // pieces long. The first character has no running font and goes through the chain.
        if (i > 0 && IsCommon(c) && Provides(faces[i - 1], style, px, c)) {
            faces[i] = faces[i - 1];
            continue;
        }
        const bool emoji = IsEmojiBlock(c) || (i + 1 < text.size() && text[i + 1] == 0xFE0F);
        Face script = IsArabic(c) ? Face::Arabic
                      : IsHebrew(c) ? Face::Hebrew
                      : IsThai(c) ? Face::Thai
                      : IsDevanagari(c) ? Face::Devanagari
                      : IsCjk(c) ? cjk
                                 : Face::Sans;
        // Tried in order. A Latin letter in Thai text asks the Thai font, then DejaVu; a Han
        // character in English text asks DejaVu, then the CJK font.
        Face chain[5] = {primary, script, Face::Sans, Face::Emoji, primary};
        // For emoji the colour font goes first and the language's font takes its late place.
        if (emoji) chain[0] = Face::Emoji, chain[3] = primary;
        faces[i] = primary;  // nothing has it: the language's font draws its box
        for (Face f : chain) {
            if (Provides(f, style, px, c)) {
                faces[i] = f;
                break;
            }
        }
    }
    return faces;
}

// Direction and script stay set on a font that the cache shares, so this must run before each
// measuring or drawing. Otherwise a piece would take over the settings of the one before it.
void FontBook::Prepare(TTF_Font* font, const TextPiece& piece) {
    TTF_SetFontDirection(font, piece.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, piece.script.c_str());
}

// Cleans the text, finds direction levels and fonts for each character, cuts it into pieces, then
// measures these in visual order. The pieces come back left to right with x as a running offset.
ShapedLine FontBook::Shape(const std::string& utf8, int pixelSize, bool bold, bool italic, const std::string& language) {
    const int px = std::clamp(pixelSize, 1, kMaxPixelSize);
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    ShapedLine line;
    const Face primary = LanguageFace(language);
    {
        // Line metrics come from the language's font before the text is looked at, so an empty
        // text still has a height.
        Chosen p = Font(primary, style, px);
        if (!p.font) return line;
        line.lineSkip = TTF_FontLineSkip(p.font);
        // Half the extra line spacing goes above the text: a skip of 40 and a height of 36 move
        // the baseline down by 2.
        line.ascent = TTF_FontAscent(p.font) + std::max(0, (line.lineSkip - TTF_FontHeight(p.font)) / 2);
    }
    const std::u32string text = Sanitize(DecodeUtf8(utf8));
    if (text.empty()) return line;
    // Levels and faces both have one entry for each character of the cleaned text, so all three
    // share one subscript.
    const std::vector<uint8_t> levels = BidiLevels(text, IsRightToLeft(language));
    const std::vector<Face> faces = Itemize(text, primary, style, px);

    // Logical pieces: a new one wherever the level, the font or (in DejaVu) the script changes.
    struct Logical {
        size_t begin, end;
        Face face;
        uint8_t level;
        const char* script;
    };
    std::vector<Logical> logical;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* script = ScriptOf(text[i]);
        if (!logical.empty()) {
            Logical& cur = logical.back();
            // A break needs two known scripts. In "a1б" the digit has none and joins the Latin
            // letter, then the Cyrillic letter starts a new piece.
            const bool scriptBreak = cur.face == Face::Sans && script && cur.script && std::string_view(script) != cur.script;
            if (cur.level == levels[i] && cur.face == faces[i] && !scriptBreak) {
                cur.end = i + 1;
                // A piece that began with common characters takes the first real script it meets,
                // so "1б" is one Cyrillic piece.
                if (!cur.script) cur.script = script;
                continue;
            }
        }
        logical.push_back({i, i + 1, faces[i], levels[i], script});
    }
    std::vector<uint8_t> runLevels;
    // One level for each piece, not each character, because the order returned below is used as a
    // subscript into logical.
    for (auto& l : logical) runLevels.push_back(l.level);

    int x = 0;
    // Only the pieces are reordered. Text within a piece stays in logical order, and the shaper
    // lays it out by the direction set in Prepare.
    for (size_t idx : VisualRunOrder(runLevels)) {
        const Logical& l = logical[idx];
        TextPiece piece;
        piece.utf8 = EncodeUtf8(std::u32string_view(text).substr(l.begin, l.end - l.begin));
        piece.face = l.face;
        piece.style = style;
        // Odd bidi levels run right to left.
        piece.rtl = l.level % 2 == 1;
        piece.script = l.script ? l.script : "Zyyy";
        Chosen c = Font(l.face, style, px);
        // A piece without a font, or one that cannot be measured, is left out and takes no width.
        if (!c.font) continue;
        Prepare(c.font, piece);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(c.font, piece.utf8.c_str(), &w, &h) != 0) continue;
        if (c.face == Face::Emoji) {
            // The strike has one size, so the picture is scaled: at 32 pixels a measured width of
            // 136 becomes 136 * 32 / 109, rounded to 40.
            piece.scale = static_cast<float>(px) / kEmojiPixelSize;
            piece.colour = true;
        }
        // Rounded for each piece, so offsets are whole pixels and the line's width is exactly the
        // sum of its pieces.
        piece.width = static_cast<int>(std::lround(w * piece.scale));
        piece.ascent = static_cast<int>(std::lround(TTF_FontAscent(c.font) * piece.scale));
        piece.x = x;
        x += piece.width;
        line.pieces.push_back(std::move(piece));
    }
    line.width = x;
    return line;
}

// Pass the size the piece was shaped at, or the picture will not match its width. Emoji come out
// at strike size, and applying piece.scale is left to the caller.
SurfacePtr FontBook::Render(const TextPiece& piece, int pixelSize) {
    Chosen c = Font(piece.face, piece.style, pixelSize);
    if (!c.font || piece.utf8.empty()) return nullptr;
    Prepare(c.font, piece);
    SurfacePtr s(TTF_RenderUTF8_Blended(c.font, piece.utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s) {
        if (_warned.insert("render:" + piece.utf8.substr(0, 32)).second)
            engine::Log::Warningf("text \"{}\" cannot be drawn: {}", piece.utf8.substr(0, 32), TTF_GetError());
        return nullptr;
    }
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return s;
}

// With an atlas directory set, pictures come from the atlas alone and the emoji font is not asked.
SurfacePtr FontBook::RenderEmoji(const std::string& utf8) {
    if (!_emojiAtlas.empty()) {
        // The flag is set before loading, so an atlas that failed to load is not read again for
        // each emoji.
        if (!std::exchange(_atlasTried, true)) _atlas = EmojiAtlas::Load(_emojiAtlas);
        SurfacePtr s = _atlas ? _atlas->Picture(utf8) : nullptr;
        if (!s && _warned.insert("emoji:" + utf8).second)
            engine::Log::Warningf("the emoji atlas has no picture for \"{}\"", utf8);
        return s;
    }
    Chosen c = Font(Face::Emoji, 0, kEmojiPixelSize);
    // Without the emoji font, Font hands back DejaVu, whose plain glyph is not wanted here.
    if (!c.font || c.face != Face::Emoji) return nullptr;
    const std::u32string text = DecodeUtf8(utf8);
    if (text.empty()) return nullptr;
    // Checks the first code point alone, since joiners and selectors after it may have no glyph.
    if (!TTF_GlyphIsProvided32(c.font, text.front())) {
        if (_warned.insert("emoji:" + utf8).second)
            engine::Log::Warningf("the emoji font has no picture for \"{}\"", utf8);
        return nullptr;
    }
    TextPiece piece;
    piece.script = "Zyyy";
    Prepare(c.font, piece);
    SurfacePtr s(TTF_RenderUTF8_Blended(c.font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888)
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return s;
}

// Chooses fonts with Itemize just as Shape does, so it reports what would be drawn as a box.
// Characters are listed in text order, repeats included; the size of 32 is arbitrary.
std::vector<char32_t> FontBook::MissingGlyphs(const std::string& utf8, const std::string& language, bool bold) {
    const int style = bold ? TTF_STYLE_BOLD : 0;
    const std::u32string text = Sanitize(DecodeUtf8(utf8));
    const std::vector<Face> faces = Itemize(text, LanguageFace(language), style, 32);
    std::vector<char32_t> missing;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsIgnorable(text[i])) continue;
        if (!Provides(faces[i], style, 32, text[i])) missing.push_back(text[i]);
    }
    return missing;
}

// ------------------------------------------------------------ 5. measuring

float FontBook::Width(const std::string& utf8, float size, bool bold, bool italic, const std::string& language) {
    if (size <= 0 || utf8.empty()) return 0;
    // Text is measured at a whole pixel size and scaled to the exact one: at size 20.4 it is
    // shaped at 20, and a width of 100 becomes 102.
    const int px = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    // The separator keeps the parts of the key from running together. Size and style share one
    // number: 20 pixels in bold italic is 20 * 4 + 3 = 83.
    std::string key = language;
    key += '\x1f';
    key += std::to_string(px * 4 + (bold ? 1 : 0) + (italic ? 2 : 0));
    key += '\x1f';
    key += utf8;
    // The stored width belongs to the rounded size, so 19.8 and 20.4 share one entry and differ in
    // this scaling.
    if (auto it = _widths.find(key); it != _widths.end()) return it->second * size / static_cast<float>(px);
    // The estimate is returned without being stored, so it cannot pass for a measured width later.
    if (!Font(LanguageFace(language), 0, px).font) return engine::ApproxTextMeasurer().Width(utf8, size, bold, italic, language);
    const float w = static_cast<float>(Shape(utf8, px, bold, italic, language).width);
    // A full cache is emptied at once, which needs no record of use; widths still wanted are
    // measured again.
    if (_widths.size() >= kMaxCachedWidths) _widths.clear();
    _widths.emplace(std::move(key), w);
    return w * size / static_cast<float>(px);
}

float FontBook::LineHeight(float size, const std::string& language) {
    if (size <= 0) return 0;
    // Rounded and scaled back as in Width, so line height grows smoothly between whole sizes.
    const int px = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    Chosen c = Font(LanguageFace(language), 0, px);
    // With no font to ask, a size of 20 gets a line height of 24.
    if (!c.font) return size * 1.2f;
    return static_cast<float>(TTF_FontLineSkip(c.font)) * size / static_cast<float>(px);
}

}  // namespace desktop
