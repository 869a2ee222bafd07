/*
 * Keeps an append-only file of JSON lines and reads such files back. The constructor opens the
 * file and cuts off an unfinished last line before anything can be appended, since new text would
 * otherwise be joined to the fragment. A negative descriptor marks a log that keeps nothing, and
 * Append then returns quietly.
 */
#include "sdk/analytics/EventLog.h"

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace sdk {

EventLog::EventLog(const std::filesystem::path& dir, const std::string& fileName) {
    if (dir.empty()) {
        engine::Log::Warningf("analytics stand-in: no data directory, {} is not kept", fileName);
        return;
    }
    _path = dir / fileName;
    std::error_code ec;
    // The error code is not examined: if the directory could not be made, the open below fails and
    // is logged.
    std::filesystem::create_directories(dir, ec);
    // Not through a link: whoever can plant one must not choose where events are written.
    _fd = ::open(_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (_fd < 0) {
        engine::Log::Errorf("analytics stand-in: cannot open {}: {}", _path.string(), std::strerror(errno));
        _failing = true;
        return;
    }
    // This step reads the file, hence O_RDWR above. O_APPEND makes the next write land at the new
    // end after a cut.
    DropTornLine();
}

void EventLog::DropTornLine() {
    // A process killed in the middle of a line leaves it unterminated: it is cut off, so
    // every line of the file stays a whole JSON object for any reader.
    const off_t size = ::lseek(_fd, 0, SEEK_END);
    if (size <= 0) return;
    char last = '\n';
    if (::pread(_fd, &last, 1, size - 1) != 1 || last == '\n') return;
    off_t keep = 0;
    char buf[4096];
    // Searches backwards in blocks of up to 4096 bytes for the last line break. With 10000 bytes
    // and that break at offset 5000, the first block starts at 5904 and has none; the second
    // starts at 1808, finds it at index 3192, and keep becomes 5001. A found break gives at least
    // 1, so 0 can mean "not found yet"; if there is no break at all, the file is cut to nothing.
    for (off_t end = size; end > 0 && keep == 0;) {
        const off_t start = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
        const ssize_t n = ::pread(_fd, buf, static_cast<size_t>(end - start), start);
        if (n <= 0) {
            engine::Log::Errorf("analytics stand-in: cannot read {}: {}", _path.string(), std::strerror(errno));
            return;
        }
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buf[i] == '\n') {
                keep = start + i + 1;
                break;
            }
        end = start;
    }
    if (::ftruncate(_fd, keep) != 0)
        engine::Log::Errorf("analytics stand-in: cannot cut the torn last line of {}: {}", _path.string(),
                            std::strerror(errno));
    else
        engine::Log::Warningf("analytics stand-in: dropped a torn last line ({} bytes) of {}", size - keep,
                              _path.string());
}

EventLog::~EventLog() {
    if (_fd >= 0) ::close(_fd);
}

void EventLog::Append(std::string_view line) {
    if (_fd < 0) return;
    // The line and its break go out in one write.
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text += '\n';
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(_fd, p, left);
        // An interrupted write has stored nothing and is tried again; a short one goes on from
        // where it stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Logs only the first failure of a run; a later complete write clears the flag and so
            // allows a new message.
            if (!_failing)
                engine::Log::Errorf("analytics stand-in: cannot write {}: {}", _path.string(), std::strerror(errno));
            _failing = true;
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    _failing = false;
}

void AppendTextParams(JsonLine& line, std::string_view key, const TextParams& params) {
    line.BeginObject(key);
    for (auto& [name, value] : params) line.Text(name, value);
    line.EndObject();
}

std::vector<nlohmann::ordered_json> EventLog::Read(const std::filesystem::path& path) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A missing file fails the first getline, so the result is empty. Blank or damaged lines are
    // dropped without ending the read.
    while (std::getline(in, line)) {
        auto j = engine::ParseJsonGuarded<nlohmann::ordered_json>(line);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

}  // namespace sdk
