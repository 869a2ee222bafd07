// The back-ends' JSON-lines files: a torn tail is cut off, links are never followed, and
// the files are private to the user.
#include "support/TempDir.h"

#include "sdk/analytics/EventLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened yields an empty string, so a missing log and an empty one look the
// same to the caller.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(EventLogTest, ALineTornByAKillIsCutOffAtTheNextOpenSoEveryLineIsJson) {
    // The closing newline is what marks a record as whole, so both records here must survive every
    // cut.
    const std::string whole = R"({"utc":"2026-12-23T10:00:00Z","kind":"event","name":"a"})" "\n"
                              R"({"utc":"2026-12-23T10:00:01Z","kind":"event","name":"b"})" "\n";
    struct Case {
        const char* name;
        std::string before;
        std::string kept;
    };
    // The cut goes back to the last newline. Where there is none, nothing is kept; in the third
    // case it lies over 10000 bytes before the end, beyond the reach of one small read of the
    // tail.
    const Case cases[] = {
        {"torn after whole lines", whole + R"({"utc":"2026-12-23T10:0)", whole},
        {"only a torn line", R"({"utc":"2026)", ""},
        {"a torn line longer than a read", whole + "{\"x\":\"" + std::string(10000, 'x'), whole},
        {"whole lines only", whole, whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("pr-eventlog");
        const fs::path file = dir.path() / "log.jsonl";
        // The temporary stream closes at the end of this statement, so its bytes are written out
        // before the log opens the file.
        std::ofstream(file, std::ios::binary) << c.before;
        {
            sdk::EventLog log(dir.path(), "log.jsonl");
            EXPECT_EQ(Bytes(file), c.kept);
            log.Append(R"({"kind":"event","name":"after"})");
        }
        const std::string after = Bytes(file);
        EXPECT_EQ(after, c.kept + R"({"kind":"event","name":"after"})" "\n");
        std::istringstream lines(after);
        for (std::string line; std::getline(lines, line);)
            EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
}

TEST(EventLogTest, ALinkInThePlaceOfTheLogIsNotFollowedAndTheFileIsPrivate) {
    testsupport::TempDir dir("pr-eventlog");
    const fs::path elsewhere = dir.path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "someone else's file\n";
    fs::create_symlink(elsewhere, dir.path() / "linked.jsonl");
    {
        sdk::EventLog log(dir.path(), "linked.jsonl");
        log.Append(R"({"kind":"event"})");
    }
    EXPECT_EQ(Bytes(elsewhere), "someone else's file\n");

    // With the mask cleared, the mode checked below comes from the log's own call; a user mask of
    // 077 would turn 0666 into 0600 and hide a file opened too widely.
    const mode_t old = ::umask(0);
    { sdk::EventLog log(dir.path(), "fresh.jsonl"); }
    ::umask(old);
    struct stat st{};
    ASSERT_EQ(::stat((dir.path() / "fresh.jsonl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
