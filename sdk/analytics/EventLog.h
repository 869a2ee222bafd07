#pragma once
// The durable record a stand-in analytics SDK keeps of what it was given: a JSON-lines
// file in the data directory, one object per line. Each line reaches the kernel in one
// write before Append returns, so a killed process loses nothing it has logged (a power
// cut may still lose the last lines: there is no fsync, which would cost milliseconds).
#include "sdk/analytics/JsonLine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk {

// Event parameters as text, in the order given (the text-map SDKs take these).
using TextParams = std::vector<std::pair<std::string, std::string>>;

// Writes params as the object field `key` of a line.
void AppendTextParams(JsonLine& line, std::string_view key, const TextParams& params);

class EventLog {
public:
    // Opens dir/fileName for appending, creating it private to the user (never through a
    // symbolic link). A torn last line left by a killed process is cut off first. An empty
    // dir keeps nothing (and says so once).
    EventLog(const std::filesystem::path& dir, const std::string& fileName);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends one line (a JSON object, see JsonLine). A failing disk is logged (once
    // until it works again), never thrown.
    void Append(std::string_view line);

    const std::filesystem::path& path() const { return _path; }

    // Every complete line of the log at `path`, in order; a line that does not parse
    // (torn by a kill) is skipped. A missing file reads as empty.
    static std::vector<nlohmann::ordered_json> Read(const std::filesystem::path& path);

private:
    void DropTornLine();

    std::filesystem::path _path;
    int _fd = -1;
    bool _failing = false;
};

}  // namespace sdk
