#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Ten pixels per code point, so positions can be read off by hand.
struct FixedMeasurer : ITextMeasurer {
    float Width(const std::string& utf8, float, bool, bool, const std::string&) override {
        float n = 0;
        for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
        return n * 10;
    }
    float LineHeight(float, const std::string&) override { return 20; }
};

std::vector<std::pair<std::string, float>> Runs(const TextLayout& l) {
    std::vector<std::pair<std::string, float>> out;
    for (auto& r : l.runs) out.push_back({r.utf8, r.origin.x});
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return out;
}

}  // namespace

TEST(RightToLeftLayout, StyledRunsOfALineFollowTheParagraphDirection) {
    FixedMeasurer m;
    // Hebrew "AB <b>CD</b> EF" (A..F Hebrew letters): read right to left, the first word is rightmost.
    const std::string a = "\xD7\x90\xD7\x91", c = "\xD7\x92\xD7\x93", e = "\xD7\x94\xD7\x95";
    auto spans = ParseRichText(a + " <b>" + c + "</b> " + e);
    auto layout = LayoutText(spans, {0, 0}, 10, TextAlign::UpperLeft, "he", Color::Black(), 1, m);
    auto runs = Runs(layout);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].first, " " + e);  // leftmost: the last words in reading order
    EXPECT_EQ(runs[1].first, c);
    EXPECT_EQ(runs[2].first, a + " ");
    EXPECT_FLOAT_EQ(runs[2].second, 50);  // the first word ends at the right edge of the 80 px line
    // Word boxes move with their runs.
    ASSERT_EQ(layout.words.size(), 3u);
    EXPECT_FLOAT_EQ(layout.words[0].rect.x, 60);
    EXPECT_FLOAT_EQ(layout.words[2].rect.x, 0);
}

TEST(RightToLeftLayout, EmbeddedLeftToRightWordsKeepTheirOwnOrder) {
    FixedMeasurer m;
    const std::string a = "\xD8\xA7\xD8\xA8";  // Arabic
    auto spans = ParseRichText(a + " <i>Privacy</i> <b>policy</b> " + a);
    auto layout = LayoutText(spans, {0, 0}, 10, TextAlign::UpperLeft, "ar", Color::Black(), 1, m);
    auto runs = Runs(layout);
    ASSERT_EQ(runs.size(), 5u);
    // Visual, left to right: the second Arabic word, then "Privacy policy" as English reads, then the first.
    EXPECT_EQ(runs[0].first, " " + a);
    EXPECT_EQ(runs[1].first, "Privacy");
    EXPECT_EQ(runs[2].first, " ");
    EXPECT_EQ(runs[3].first, "policy");
    EXPECT_EQ(runs[4].first, a + " ");

    // A left-to-right language is laid out as before.
    auto ltr = LayoutText(spans, {0, 0}, 10, TextAlign::UpperLeft, "en", Color::Black(), 1, m);
    EXPECT_EQ(ltr.runs.front().utf8, a + " ");
    EXPECT_FLOAT_EQ(ltr.runs.front().origin.x, 0);
}

TEST(RightToLeftLayout, DirectionsNeverShareARunAndAWordBoxCoversAllItsPieces) {
    FixedMeasurer m;
    const std::string a = "\xD8\xA7\xD8\xA8", c = "\xD8\xAA\xD8\xAB";  // two Arabic words
    auto plain = ParseRichText(a + " Privacy policy " + c);
    auto runs = Runs(LayoutText(plain, {0, 0}, 10, TextAlign::UpperLeft, "ar", Color::Black(), 1, m));
    ASSERT_EQ(runs.size(), 3u);  // one style, but three directional stretches
    EXPECT_EQ(runs[0].first, " " + c);
    EXPECT_EQ(runs[1].first, "Privacy policy");
    EXPECT_EQ(runs[2].first, a + " ");

    // One word in two styles: its pieces swap sides, its box still spans both.
    auto mixed = ParseRichText("<b>" + a + "</b>" + c);
    auto layout = LayoutText(mixed, {0, 0}, 10, TextAlign::UpperLeft, "he", Color::Black(), 1, m);
    ASSERT_EQ(layout.words.size(), 1u);
    EXPECT_FLOAT_EQ(layout.words[0].rect.x, 0);
    EXPECT_FLOAT_EQ(layout.words[0].rect.w, 40);
}
