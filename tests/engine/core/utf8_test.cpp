/*
 * Checks UTF-8 decoding and encoding against fixed byte strings, where a malformed sequence yields
 * one U+FFFD for each of its bytes.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Utf8Test, MalformedSequencesDecodeToReplacementOneByteAtATime) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    // After a bad byte, decoding resumes at the very next one: the surrogate ED A0 80 gives three
    // replacements, and the z after a stray 80 survives.
    const Case cases[] = {
        {"ascii and cyrillic", "a\xD0\x96", U"a\u0416"},
        {"four-byte emoji", "\xF0\x9F\x96\x90", U"\U0001F590"},
        {"smallest of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", U"\u0080\u0800\U00010000"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"cut short", "x\xE2\x82", U"x\uFFFD\uFFFD"},
        {"stray continuation", "\x80z", U"\uFFFDz"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.name;
    EXPECT_EQ(EncodeUtf8(U"\u0416\U0001F590!"), "\xD0\x96\xF0\x9F\x96\x90!");
}
