// Text. Sections: rich-text parsing, layout by words, the Text component.
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/Utf8.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------- rich-text parsing

namespace {

// Accepts six or eight hex digits after '#', optionally inside matching quotes. Anything else
// gives nullopt, which makes ParseRichText() keep the tag as literal text.
std::optional<Color> ParseHexColor(std::string_view v) {
    // The length test matters for a lone quote, which is both front and back: size() - 2 would
    // wrap around.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (v.empty() || v[0] != '#') return std::nullopt;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    uint32_t value = 0;
    for (char ch : v) {
        int d;
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    if (v.size() == 6) return Color::Rgb(value);
    // The last two digits are alpha: "#ff800080" gives colour 0xff8000 and alpha 128/255, about
    // 0.5.
    return Color::Rgb(value >> 8, static_cast<float>(value & 0xff) / 255.0f);
}

// Bold and italic are depths, so an inner closing tag does not end an outer one. Colours are a
// stack whose top applies.
struct StyleState {
    int bold = 0, italic = 0;
    std::vector<Color> colors;
};

}  // namespace

// Splits the text into spans of constant style. Tags are matched exactly, case included; an
// unknown or unclosed one stays in the text. "a<b>c</b>" gives "a" plain and "c" bold, and empty
// input gives no spans.
std::vector<StyledSpan> ParseRichText(std::string_view s) {
    std::vector<StyledSpan> out;
    StyleState st;
    std::string cur;
    // Has to run before each style change, because the collected text belongs to the style that
    // held until then.
    auto flush = [&] {
        if (cur.empty()) return;
        StyledSpan span{std::move(cur), st.bold > 0, st.italic > 0, std::nullopt};
        if (!st.colors.empty()) span.color = st.colors.back();
        out.push_back(std::move(span));
        // A moved-from string has unspecified contents, so it is emptied before more text is
        // appended.
        cur.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const size_t close = s.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b" || tag == "i") {
                    flush();
                    (tag == "b" ? st.bold : st.italic)++;
                } else if (tag == "/b" || tag == "/i") {
                    flush();
                    int& depth = tag == "/b" ? st.bold : st.italic;
                    // A closing tag without an opener is dropped from the text, and the depth
                    // stays at zero.
                    if (depth > 0) --depth;
                } else if (tag == "/color") {
                    flush();
                    if (!st.colors.empty()) st.colors.pop_back();
                } else if (tag.rfind("color=", 0) == 0) {
                    if (auto c = ParseHexColor(tag.substr(6))) {
                        flush();
                        st.colors.push_back(*c);
                    } else {
                        known = false;
                    }
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is consumed after a failed tag, so in "a < b <b>c" the first '<'
        // stays as text and the real tag is still found.
        cur += s[i++];
    }
    flush();
    return out;
}

// ---------------------------------------------------------------- layout by words

namespace {

// A stretch of one token that lies in a single span. The style is looked up through the span
// index, so the span list must stay unchanged during layout.
struct Piece {
    size_t span;
    std::string text;
    float width = 0;
};

struct Token {
    enum Kind { Word, Space, Newline } kind;
    std::vector<Piece> pieces;  // a word may cross style changes ("<b>Hel</b>lo")
    float width = 0;
};

// Compares values, not span indices, so "<b>a</b><b>c</b>" makes two spans that can still share
// one run.
bool SameStyle(const StyledSpan& a, const StyledSpan& b) {
    return a.bold == b.bold && a.italic == b.italic && a.color == b.color;
}

// x counts from the line's left edge in logical order, before alignment or right-to-left
// reordering.
struct Placed {
    size_t span;
    std::string text;
    float x, width;
};

// Spaces are items too, but no range in words covers them.
struct Line {
    std::vector<Placed> items;
    std::vector<std::pair<size_t, size_t>> words;  // [first, last) item ranges of each word
    float width = 0;
};

// Works byte by byte, which is sound for UTF-8 because bytes of multi-byte characters never equal
// an ASCII space or newline. inWord lives outside the span loop so that a word can continue into
// the next span.
std::vector<Token> Tokenize(const std::vector<StyledSpan>& spans) {
    std::vector<Token> tokens;
    bool inWord = false;
    for (size_t si = 0; si < spans.size(); ++si) {
        for (char ch : spans[si].text) {
            if (ch == '\n') {
                tokens.push_back({Token::Newline, {}, 0});
                inWord = false;
            } else if (ch == ' ' || ch == '\t' || ch == '\r') {
                // Skipped without ending the word, so "\r\n" yields a single Newline token.
                if (ch == '\r') continue;
                tokens.push_back({Token::Space, {{si, " ", 0}}, 0});
                inWord = false;
            } else {
                if (!inWord) tokens.push_back({Token::Word, {}, 0});
                inWord = true;
                auto& pieces = tokens.back().pieces;
                if (pieces.empty() || pieces.back().span != si) pieces.push_back({si, "", 0});
                pieces.back().text += ch;
            }
        }
    }
    return tokens;
}

// Must run before BreakLines(), since Tokenize() leaves widths at zero. Each piece is measured in
// its own style and a token is as wide as their sum.
void Measure(std::vector<Token>& tokens, const std::vector<StyledSpan>& spans, float size, const std::string& lang,
             ITextMeasurer& m) {
    for (auto& t : tokens) {
        t.width = 0;
        for (auto& p : t.pieces) {
            p.width = m.Width(p.text, size, spans[p.span].bold, spans[p.span].italic, lang);
            t.width += p.width;
        }
    }
}

// Greedy line filling. Spaces wait in pendingSpaces until a following word lands on the same line,
// so line widths exclude leading and trailing spaces. There is at least one line, even without
// tokens, and a maxWidth of zero or less turns wrapping off.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, float maxWidth) {
    std::vector<Line> lines(1);
    std::vector<const Piece*> pendingSpaces;
    for (const auto& t : tokens) {
        Line* line = &lines.back();
        if (t.kind == Token::Newline) {
            lines.emplace_back();
            pendingSpaces.clear();
            continue;
        }
        if (t.kind == Token::Space) {
            if (!line->items.empty()) pendingSpaces.push_back(&t.pieces.front());
            continue;
        }
        // At maxWidth 100, a line of 60 plus a space of 10 takes a word of 30, but a word of 35
        // makes 105 and wraps. The 0.01 tolerance absorbs float rounding when the text exactly
        // fills the line.
        float spaceWidth = 0;
        for (auto* p : pendingSpaces) spaceWidth += p->width;
        // A word that alone is wider than the line still gets a line of its own.
        if (maxWidth > 0 && !line->items.empty() && line->width + spaceWidth + t.width > maxWidth + 0.01f) {
            lines.emplace_back();
            // emplace_back() may have moved the lines in memory, so the old pointer cannot be used
            // any more.
            line = &lines.back();
            pendingSpaces.clear();
        }
        for (auto* p : pendingSpaces) {
            line->items.push_back({p->span, p->text, line->width, p->width});
            line->width += p->width;
        }
        pendingSpaces.clear();
        // Taken after the spaces are placed, so the word's range starts at its own first piece.
        const size_t first = line->items.size();
        for (auto& p : t.pieces) {
            line->items.push_back({p.span, p.text, line->width, p.width});
            line->width += p.width;
        }
        line->words.push_back({first, line->items.size()});
    }
    return lines;
}

float MaxLineWidth(const std::vector<Line>& lines) {
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return w;
}

// ---------------------------------------------------------------- right-to-left lines
// The host's shaper orders the characters inside one run; the order of the runs of a line
// is ours. In a right-to-left paragraph every line is laid out by the bidi rule at item
// level: right-to-left items at level 1, left-to-right ones (and the neutrals between
// them) at level 2, then runs of level 2 and above reversed, then the whole line.

bool IsRtlLanguage(const std::string& language) {
    // Only the part before the first separator counts, in lower case: "ar-EG" and "AR_eg" both
    // give "ar".
    std::string head;
    for (char c : language) {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        // tolower() is undefined for negative values other than EOF, which a plain char above 0x7F
        // can be, hence the cast.
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return head == "ar" || head == "fa" || head == "ur" || head == "he" || head == "iw" || head == "yi";
}

enum class Strong { Left, Right, None };

// The first character with a direction decides for the whole item. Text made only of spaces,
// punctuation or undecodable bytes gives None.
Strong FirstStrong(const std::string& utf8) {
    for (char32_t c : DecodeUtf8(utf8)) {
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
            return Strong::Right;
        // Digits count as left-to-right here. The multiplication and division signs (0xD7, 0xF7)
        // and the symbol and punctuation blocks stay neutral. The right-to-left presentation forms
        // above 0x0900 have already returned.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 0xC0 && c < 0x0590 && c != 0xD7 && c != 0xF7) ||
            (c >= 0x0900 && c != kBadUtf8 && !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F)))
            return Strong::Left;
    }
    return Strong::None;
}

// Item indices of `line` in visual order, left to right; each item's level in `levels`.
std::vector<size_t> VisualOrder(const std::vector<Placed>& items, std::vector<int>& levels) {
    const size_t n = items.size();
    std::vector<Strong> dir(n);
    for (size_t i = 0; i < n; ++i) dir[i] = FirstStrong(items[i].text);
    // Level 1 is the paragraph's own direction, so right-to-left items and neutrals at a line's
    // edge need no further work.
    levels.assign(n, 1);
    for (size_t i = 0; i < n; ++i) {
        if (dir[i] == Strong::Left) levels[i] = 2;
        if (dir[i] != Strong::None) continue;
        // A neutral between two left-to-right items joins them; otherwise it takes the paragraph's direction.
        Strong before = Strong::None, after = Strong::None;
        for (size_t k = i; k-- > 0;)
            if (dir[k] != Strong::None) { before = dir[k]; break; }
        for (size_t k = i + 1; k < n; ++k)
            if (dir[k] != Strong::None) { after = dir[k]; break; }
        if (before == Strong::Left && after == Strong::Left) levels[i] = 2;
    }
    // For items R, space, L, space, L the levels are 1 1 2 2 2. Reversing the level 2 stretch
    // gives 0 1 4 3 2, and reversing the whole line gives 2 3 4 1 0: the left-to-right phrase
    // reads normally and R ends up rightmost.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    for (int level = 2; level >= 1; --level)
        for (size_t i = 0; i < n;) {
            // Levels are looked up through order, because the earlier pass has already moved
            // items.
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < n && levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    return order;
}

}  // namespace

namespace {

TextRun MakeRun(std::string utf8, Vec2 origin, const StyledSpan& st, float fontSize, const std::string& language,
                Color baseColor) {
    TextRun run;
    run.utf8 = std::move(utf8);
    run.origin = origin;
    run.size = fontSize;
    // A span's own colour replaces the base colour but is still multiplied by its alpha, so fading
    // the text fades coloured words too: 0.5 over 0.5 gives 0.25.
    run.color = st.color ? Color{st.color->r, st.color->g, st.color->b, st.color->a * baseColor.a} : baseColor;
    run.bold = st.bold;
    run.italic = st.italic;
    run.language = language;
    return run;
}

// Runs and word boxes of one line of a right-to-left paragraph, in bidi order.
void LayOutRightToLeft(const Line& line, const std::vector<StyledSpan>& spans, float x0, float y, float fontSize,
                       const std::string& language, Color baseColor, float lineHeight, TextLayout& out) {
    std::vector<int> levels;
    const auto order = VisualOrder(line.items, levels);
    // Indexed by logical item but filled in visual order, so runs and word boxes can both find
    // where an item landed.
    std::vector<float> x(line.items.size());
    float at = 0;
    for (size_t v : order) {
        x[v] = at;
        at += line.items[v].width;
    }
    for (size_t i = 0; i < order.size();) {
        // Visual neighbours in one style and one direction share a run; its text stays in
        // logical order for the shaper.
        const size_t first = order[i];
        size_t j = i + 1;
        while (j < order.size() && levels[order[j]] == levels[first] &&
               SameStyle(spans[line.items[order[j]].span], spans[line.items[first].span]))
            ++j;
        std::vector<size_t> logical(order.begin() + static_cast<std::ptrdiff_t>(i),
                                    order.begin() + static_cast<std::ptrdiff_t>(j));
        // For visual order 2 3 4 1 0 in one style, the runs are {2,3,4} and {1,0}; the second
        // becomes {0,1} again before its text is joined.
        std::sort(logical.begin(), logical.end());
        std::string utf8;
        for (size_t k : logical) utf8 += line.items[k].text;
        // first is the visually leftmost item of the run, so its x is the run's left edge even
        // when it comes last in reading order.
        out.runs.push_back(MakeRun(std::move(utf8), {x0 + x[first], y}, spans[line.items[first].span], fontSize,
                                   language, baseColor));
        i = j;
    }
    for (auto [first, last] : line.words) {
        WordBox w;
        // Reordering can put a word's later pieces to the left of its first one, so the box is
        // grown over all of them while the text is joined in logical order.
        float left = x[first], right = x[first] + line.items[first].width;
        for (size_t k = first; k < last; ++k) {
            w.text += line.items[k].text;
            left = std::min(left, x[k]);
            right = std::max(right, x[k] + line.items[k].width);
        }
        w.rect = {x0 + left, y, right - left, lineHeight};
        out.words.push_back(std::move(w));
    }
}

}  // namespace

// Tokenizes, measures, breaks and then aligns. Results are relative to the top-left of a box of
// the given size, with y at the top of each line. Nothing is cut off: text taller than the box
// simply extends past it.
TextLayout LayoutText(const std::vector<StyledSpan>& spans, Vec2 size, float fontSize, TextAlign align,
                      const std::string& language, Color baseColor, float lineSpacing, ITextMeasurer& measurer) {
    TextLayout out;
    out.fontSize = fontSize;
    auto tokens = Tokenize(spans);
    Measure(tokens, spans, fontSize, language, measurer);
    const auto lines = BreakLines(tokens, size.x);
    // A lineSpacing of zero or less counts as 1, so lines cannot collapse onto each other.
    const float lineHeight = measurer.LineHeight(fontSize, language) * (lineSpacing > 0 ? lineSpacing : 1);
    out.lines = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size());
    out.width = MaxLineWidth(lines);

    // The alignment's value is row * 3 + column: 5 gives column 2 and row 1, middle right.
    const int col = static_cast<int>(align) % 3;  // left, centre, right
    const int row = static_cast<int>(align) / 3;  // upper, middle, lower
    // Overflow keeps the alignment: 140 of text centred in a box of 100 starts at -20.
    const float top = row == 0 ? 0 : row == 1 ? (size.y - out.height) / 2 : size.y - out.height;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float x0 = col == 0 ? 0 : col == 1 ? (size.x - line.width) / 2 : size.x - line.width;
        const float y = top + lineHeight * static_cast<float>(li);
        // The language, not the characters, picks the direction. x0 is kept as computed, so a
        // right-to-left language does not flip the alignment.
        if (IsRtlLanguage(language) && !line.items.empty()) {
            LayOutRightToLeft(line, spans, x0, y, fontSize, language, baseColor, lineHeight, out);
            continue;
        }
        for (size_t i = 0; i < line.items.size();) {
            // Neighbours in one style share a run, spaces included.
            size_t j = i + 1;
            std::string utf8 = line.items[i].text;
            while (j < line.items.size() && SameStyle(spans[line.items[j].span], spans[line.items[i].span]))
                utf8 += line.items[j++].text;
            const StyledSpan& st = spans[line.items[i].span];
            TextRun run;
            run.utf8 = std::move(utf8);
            // Only the first item's x is passed on; the rest of the run follows from how the
            // renderer advances through its text.
            run.origin = {x0 + line.items[i].x, y};
            run.size = fontSize;
            run.color = st.color ? Color{st.color->r, st.color->g, st.color->b, st.color->a * baseColor.a} : baseColor;
            run.bold = st.bold;
            run.italic = st.italic;
            run.language = language;
            out.runs.push_back(std::move(run));
            i = j;
        }
        for (auto [first, last] : line.words) {
            WordBox w;
            for (size_t k = first; k < last; ++k) w.text += line.items[k].text;
            // Items here lie in logical order from left to right, so the first and last of a word
            // give its full extent.
            const float wx = line.items[first].x;
            const float ww = line.items[last - 1].x + line.items[last - 1].width - wx;
            w.rect = {x0 + wx, y, ww, lineHeight};
            out.words.push_back(std::move(w));
        }
    }
    return out;
}

// Strips marks from both ends and leaves inner ones, so "(don't!)" becomes "don't". A word of
// nothing but punctuation comes back empty. The result points into the argument's characters,
// which must outlive it.
std::string_view TrimPunctuation(std::string_view w) {
    auto isPunct = [](std::string_view s, bool front) -> size_t {
        if (s.empty()) return 0;
        const unsigned char c = static_cast<unsigned char>(front ? s.front() : s.back());
        // The result is a byte count, 0 meaning stop. ASCII takes one byte, while the marks below
        // take two or three.
        if (c < 0x80) return std::ispunct(c) ? 1 : 0;
        // Common UTF-8 quotes, dashes and ellipsis: « » “ ” ‘ ’ … — –
        static constexpr std::string_view marks[] = {"\xC2\xAB", "\xC2\xBB", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x98",
                                                     "\xE2\x80\x99", "\xE2\x80\xA6", "\xE2\x80\x94", "\xE2\x80\x93"};
        for (auto m : marks)
            if (front ? s.substr(0, m.size()) == m : (s.size() >= m.size() && s.substr(s.size() - m.size()) == m))
                return m.size();
        return 0;
    };
    while (size_t n = isPunct(w, true)) w.remove_prefix(n);
    while (size_t n = isPunct(w, false)) w.remove_suffix(n);
    return w;
}

// ---------------------------------------------------------------- the Text component

UiSystem& Text::Ui() const { return GetEngine().Get<UiSystem>(); }

// Parses again only when text or richText has changed, and rebuilds _plain in the same step so the
// two cannot disagree. The returned reference shows the new spans after such a change.
const std::vector<StyledSpan>& Text::Spans() const {
    // The flag covers the first call, when an empty text could equal a _spansFor that was never
    // filled.
    if (!_spansValid || _spansFor != text || _spansRich != richText) {
        _spans = richText ? ParseRichText(text) : std::vector<StyledSpan>{StyledSpan{text, false, false, std::nullopt}};
        _spansFor = text;
        _spansRich = richText;
        _spansValid = true;
        _plain.clear();
        for (auto& s : _spans) _plain += s.text;
    }
    return _spans;
}

// Holds one cached layout, so a call with another size replaces it and changes what an earlier
// returned reference shows.
const TextLayout& Text::Layout(Vec2 size, UiSystem& ui) const {
    Cache& c = _cache;
    // Every input of the layout is compared here and stored again below; a new one must be added
    // in both places or stale layouts are returned. Colour belongs to the key because the runs
    // carry it.
    if (c.valid && c.text == text && c.richText == richText && c.bestFit == bestFit && c.fontSize == fontSize &&
        c.minFontSize == minFontSize && c.lineSpacing == lineSpacing && c.alignment == alignment &&
        c.language == language && c.color == color && c.size == size && c.measurer == ui.measurerGeneration())
        return c.layout;
    const auto& spans = Spans();
    auto& m = ui.measurer();
    const float nominal = std::max(1.0f, fontSize);
    auto at = [&](float s) { return LayoutText(spans, size, s, alignment, language, color, lineSpacing, m); };
    auto fits = [&](const TextLayout& l) { return l.height <= size.y + 0.01f && l.width <= size.x + 0.01f; };
    TextLayout layout = at(nominal);
    if (bestFit && !fits(layout)) {
        // Largest whole size that fits, found by halving.
        int lo = static_cast<int>(std::max(1.0f, std::min(minFontSize, nominal)));
        // The nominal size has already failed, so the search starts below it: 24 gives 23, and
        // 24.5 gives 24. If the minimum is not below nominal, lo exceeds hi and the loop is
        // skipped.
        int hi = static_cast<int>(std::ceil(nominal)) - 1;
        TextLayout best = at(static_cast<float>(lo));
        while (lo < hi) {
            // Rounding up makes sure lo advances when hi is lo + 1. From 10..23 with 18 the
            // largest fit, it tries 17, 20, 18 and 19. If nothing fits, the minimum size is used
            // and overflows.
            const int mid = (lo + hi + 1) / 2;
            TextLayout l = at(static_cast<float>(mid));
            if (fits(l)) {
                lo = mid;
                best = std::move(l);
            } else {
                hi = mid - 1;
            }
        }
        if (best.fontSize != static_cast<float>(lo)) best = at(static_cast<float>(lo));
        layout = std::move(best);
    }
    c.text = text;
    c.richText = richText;
    c.bestFit = bestFit;
    c.fontSize = fontSize;
    c.minFontSize = minFontSize;
    c.lineSpacing = lineSpacing;
    c.alignment = alignment;
    c.language = language;
    c.color = color;
    c.size = size;
    c.measurer = ui.measurerGeneration();
    c.layout = std::move(layout);
    c.valid = true;
    return c.layout;
}

// Height at the nominal size, wrapped at the current width, whatever best fit chose. The cached
// layout serves unless it was shrunk; the separate layout then leaves the cache alone. Its zero
// box height only shifts lines vertically.
float Text::PreferredHeight() const {
    const UiLayout l = ResolveLayout(gameObject());
    auto& ui = Ui();
    const TextLayout& cached = Layout({l.local.w, l.local.h}, ui);
    if (cached.fontSize == std::max(1.0f, fontSize)) return cached.height;
    return LayoutText(Spans(), {l.local.w, 0}, std::max(1.0f, fontSize), alignment, language, color, lineSpacing,
                      ui.measurer())
        .height;
}

// Still wraps at the current width, so this is the widest wrapped line, not the length of the text
// on one line, unless the width is zero or less.
float Text::PreferredWidth() const {
    const UiLayout l = ResolveLayout(gameObject());
    return LayoutText(Spans(), {l.local.w, 0}, std::max(1.0f, fontSize), alignment, language, color, lineSpacing,
                      Ui().measurer())
        .width;
}

// The size best fit settled on, or the nominal one, before the canvas scale is applied.
float Text::EffectiveFontSize() const {
    const UiLayout l = ResolveLayout(gameObject());
    return Layout({l.local.w, l.local.h}, Ui()).fontSize;
}

namespace {
// At scale 2 and no offset, a rect at (10, 20) with a run at (5, 0) lands on (30, 40), and size 24
// becomes 48. Only the vertical scale affects the font size, without its sign.
TextRun Place(const TextRun& r, const UiLayout& l) {
    TextRun out = r;
    out.origin = l.space.Apply(Vec2{l.local.x + r.origin.x, l.local.y + r.origin.y});
    out.size = r.size * std::abs(l.space.scale.y);
    return out;
}
}  // namespace

std::vector<TextRun> Text::Runs() const {
    const UiLayout l = ResolveLayout(gameObject());
    std::vector<TextRun> out;
    for (auto& r : Layout({l.local.w, l.local.h}, Ui()).runs) out.push_back(Place(r, l));
    return out;
}

std::vector<WordBox> Text::Words() const {
    const UiLayout l = ResolveLayout(gameObject());
    std::vector<WordBox> out;
    for (auto& w : Layout({l.local.w, l.local.h}, Ui()).words) {
        const Rect local{l.local.x + w.rect.x, l.local.y + w.rect.y, w.rect.w, w.rect.h};
        out.push_back({w.text, l.space.Apply(local)});
    }
    return out;
}

// Returns the first match in text order, case-sensitive, with punctuation trimmed on both sides.
// Words contain no spaces, so a phrase of several words finds nothing.
std::optional<Rect> Text::WordRect(std::string_view word) const {
    const std::string_view want = TrimPunctuation(word);
    if (want.empty()) return std::nullopt;
    for (auto& w : Words())
        if (TrimPunctuation(w.text) == want) return w.rect;
    return std::nullopt;
}

const std::string* Text::VisibleText() const {
    // Called for its side effect of refreshing _plain.
    Spans();
    return &_plain;
}

void Text::Draw(DrawContext& ctx) const {
    if (text.empty()) return;
    const auto& layout = Layout({ctx.layout.local.w, ctx.layout.local.h}, ctx.ui);
    for (auto& r : layout.runs) {
        // A copy, so the tint below does not reach the cached runs, which later draws use again.
        TextRun run = Place(r, ctx.layout);
        run.color = Tint(run.color, ctx.tint);
        if (run.color.a <= 0) continue;
        ctx.renderer.DrawText(run);
    }
}

}  // namespace engine
