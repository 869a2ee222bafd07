// Reading settings records from outside: bounded parsing and ranged numeric fields.
#include "support/TempDir.h"

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

// Wraps inner in depth arrays: Nested(2) gives [[1]].
std::string Nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// The same with objects: Objects(2) gives {"a":{"a":1}}.
std::string Objects(size_t depth) {
    std::string s;
    for (size_t i = 0; i < depth; ++i) s += R"({"a":)";
    return s + "1" + std::string(depth, '}');
}

// Binary mode writes the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before it is loaded.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

}  // namespace

TEST(SettingsParseTest, ARecordNestedTooDeepOrTooLargeIsRefusedWithoutCrashing) {
    testsupport::TempDir dir("pr-settings");
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    // The outer object is a level too: around Nested(64) it makes 65 levels, which is refused, and
    // around Nested(62) further down 63, which is read. The large case holds kMaxJsonBytes
    // characters in its string alone, so the wrapping takes it over the limit.
    const Case cases[] = {
        {"deep", R"({"TimeoutSeconds": )" + Nested(500000) + "}", "nested deeper than 64 levels"},
        {"deep objects", Objects(100000), "nested deeper than 64 levels"},
        {"just too deep", R"({"a": )" + Nested(64) + "}", "nested deeper than 64 levels"},
        {"large", R"({"a": ")" + std::string(engine::kMaxJsonBytes, 'x') + "\"}", "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(dir.path() / "Record.json", c.text);
        // Built anew for each case, as every case overwrites the same file and nothing kept from
        // an earlier load may answer for it.
        engine::Resources resources({dir.path()});
        engine::LogCapture log;
        EXPECT_FALSE(resources.LoadJson("Record").has_value());
        EXPECT_TRUE(log.Contains(c.why));
    }
    // Deep enough to hold any real record, and still read.
    Write(dir.path() / "Record.json", R"({"a": )" + Nested(62) + "}");
    EXPECT_TRUE(engine::Resources({dir.path()}).LoadJson("Record").has_value());
}

TEST(SettingsParseTest, AnExcerptIsShortAndFlatWhateverTheValue) {
    // Sixty levels still parse, so the excerpt is given a truly deep value and must sum it up by
    // its outermost element count.
    auto deep = engine::ParseJsonGuarded(Nested(60));
    ASSERT_FALSE(deep.is_discarded());
    EXPECT_EQ(engine::JsonExcerpt(deep), "[array of 1]");
    EXPECT_EQ(engine::JsonExcerpt(nlohmann::json{{"a", 1}, {"b", 2}}), "{object of 2}");
    EXPECT_EQ(engine::JsonExcerpt(nlohmann::json(2.5)), "2.5");
    EXPECT_EQ(engine::JsonExcerpt(nlohmann::json("short")), "\"short\"");
    // The text is cut to 40 characters, and the dots stand outside the closing quote to show that
    // something was left out.
    const std::string cut = engine::JsonExcerpt(nlohmann::json(std::string(5000, 'y')));
    EXPECT_EQ(cut, "\"" + std::string(40, 'y') + "\"...");
}

TEST(SettingsFieldTest, ANumberOutsideItsRangeOrItsTypeKeepsTheDefaultWithOneWarning) {
    struct Case {
        const char* json;
        bool taken;
        const char* why;  // in the warning when not taken
    };
    // All are read into an int with the range 0..10. The type's own bounds give a different reason
    // from the range: 2147483648 is one more than an int holds and is "out of range", while 11
    // fits an int and is "outside 0..10". 4.0 has no fraction and is taken as 4.
    const Case intCases[] = {
        {"1e300", false, "out of range"},
        {"-1e300", false, "out of range"},
        {"2147483648", false, "out of range"},
        {"-2147483649", false, "out of range"},
        {"2.7", false, "not a whole number"},
        {"\"7\"", false, "expected a number, got string"},
        {"true", false, "expected a number, got boolean"},
        {"11", false, "outside 0..10"},
        {"-1", false, "outside 0..10"},
        {"10", true, nullptr},
        {"0", true, nullptr},
        {"4.0", true, nullptr},
    };
    for (const Case& c : intCases) {
        SCOPED_TRACE(c.json);
        auto record = nlohmann::json::parse(std::string(R"({"n": )") + c.json + "}");
        // Differs from each value that is taken (10, 0 and 4), so an untouched field can be told
        // from a written one.
        int out = 5;
        engine::LogCapture log;
        EXPECT_EQ(engine::ReadField(record, "n", out, "Rec", "[X] ", {0, 10}), c.taken);
        if (c.taken) {
            // Goes through double because 4.0 is stored as a floating value, while 10 and 0 are
            // stored as integers.
            EXPECT_EQ(out, static_cast<int>(record["n"].get<double>()));
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_EQ(out, 5);
            // An assertion, since the messages below index the first line.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains("[X] settings \"Rec\": field \"n\" ignored (")) << log.Lines()[0].text;
            EXPECT_TRUE(log.Contains(c.why)) << log.Lines()[0].text;
        }
    }
    // Without a range the type's own bounds hold; 64-bit values are compared unrounded.
    const std::pair<const char*, bool> wide[] = {{"9223372036854775807", true},
                                                 {"9223372036854775808", false},
                                                 {"-9223372036854775808", true},
                                                 {"1e19", false}};
    // 9223372036854775807 and 9223372036854775808 round to the same double, so a comparison in
    // double could not take the first and refuse the second.
    for (auto& [text, taken] : wide) {
        int64_t out = 1;
        auto record = nlohmann::json::parse(std::string(R"({"n": )") + text + "}");
        EXPECT_EQ(engine::ReadField(record, "n", out, "Rec"), taken) << text;
        if (!taken) {
            EXPECT_EQ(out, 1) << text;
        }
    }
    // A plain cast would wrap -1 to 4294967295 and 4294967296 to 0; both are refused and the 1
    // stays.
    uint32_t seed = 1;
    EXPECT_FALSE(engine::ReadField(nlohmann::json{{"n", -1}}, "n", seed, "Rec"));
    EXPECT_FALSE(engine::ReadField(nlohmann::json{{"n", 4294967296LL}}, "n", seed, "Rec"));
    EXPECT_EQ(seed, 1u);
    // 1e300 is a finite double but beyond the largest float. 0.05 fits a float and fails only the
    // given minimum of 0.1.
    float f = 3;
    EXPECT_FALSE(engine::ReadField(nlohmann::json{{"n", 1e300}}, "n", f, "Rec"));
    EXPECT_FALSE(engine::ReadField(nlohmann::json{{"n", 0.05}}, "n", f, "Rec", "", {0.1, 100}));
    EXPECT_EQ(f, 3);
    EXPECT_TRUE(engine::ReadField(nlohmann::json{{"n", 0.5}}, "n", f, "Rec", "", {0.1, 100}));
    EXPECT_EQ(f, 0.5f);
}
