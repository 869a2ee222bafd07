#pragma once
// Text: word-wrapped, aligned, optionally rich (<b>, <i>, <color=#rrggbb[aa]>) and best-fit text; Runs(), Words(), WordRect(), PreferredHeight(), VisibleText().
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A word after layout: its plain text and its rect in canvas pixels (one line box high).
struct WordBox {
    std::string text;
    Rect rect;
};

// One stretch of text in a single style, as parsed from rich text.
struct StyledSpan {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // from a <color> tag
};

// Splits rich text into styled spans. Tags that are not understood stay in the text as
// written, as do stray '<' characters; closing tags without an opening one are dropped.
std::vector<StyledSpan> ParseRichText(std::string_view text);

// Text laid out inside a rect whose top-left is (0,0): runs and words in that frame.
struct TextLayout {
    std::vector<TextRun> runs;  // colour holds the tag colour or the base colour
    std::vector<WordBox> words;
    float width = 0;   // widest line
    float height = 0;  // lines x line height
    float fontSize = 0;
    int lines = 0;
};

// Lays out spans by words into `size` (no wrapping when size.x <= 0).
TextLayout LayoutText(const std::vector<StyledSpan>& spans, Vec2 size, float fontSize, TextAlign align,
                      const std::string& language, Color baseColor, float lineSpacing, ITextMeasurer& measurer);

class Text : public Graphic, public IAutomationView {
public:
    Text() { color = Color::Black(); }

    std::string text;
    float fontSize = 40;
    TextAlign alignment = TextAlign::UpperLeft;
    bool richText = true;
    bool bestFit = false;       // shrink (never grow) to fit the rect, down to minFontSize
    float minFontSize = 10;
    float lineSpacing = 1;
    std::string language = "en";

    // Height of the text wrapped into the rect's width at fontSize.
    float PreferredHeight() const;
    // Width of the widest line at fontSize, wrapped into the rect's width.
    float PreferredWidth() const;
    // Font size in use after best fit.
    float EffectiveFontSize() const;
    // Runs as drawn, in canvas pixels (colour before any group or button tint).
    std::vector<TextRun> Runs() const;
    // Every word and its canvas rect, in reading order.
    std::vector<WordBox> Words() const;
    // The first word equal to `word`, punctuation around either ignored.
    std::optional<Rect> WordRect(std::string_view word) const;

    // The text without tags.
    const std::string* VisibleText() const override;
    void Draw(DrawContext& ctx) const override;

private:
    struct Cache {
        std::string text;
        bool richText = true, bestFit = false;
        float fontSize = 0, minFontSize = 0, lineSpacing = 0;
        TextAlign alignment = TextAlign::UpperLeft;
        std::string language;
        Color color;
        Vec2 size;
        uint64_t measurer = 0;
        TextLayout layout;
        bool valid = false;
    };
    const TextLayout& Layout(Vec2 size, UiSystem& ui) const;
    const std::vector<StyledSpan>& Spans() const;
    UiSystem& Ui() const;

    mutable Cache _cache;
    mutable std::string _spansFor;
    mutable bool _spansRich = true, _spansValid = false;
    mutable std::vector<StyledSpan> _spans;
    mutable std::string _plain;
};

// The word with leading and trailing punctuation removed (ASCII and common quotes).
std::string_view TrimPunctuation(std::string_view word);

}  // namespace engine
