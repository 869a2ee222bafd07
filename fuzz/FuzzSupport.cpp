/*
 * Makes one scratch folder for the whole process on the first ScratchDir call and removes it,
 * contents included, at normal exit.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace fuzz {
namespace {

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "pr-fuzz.XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern names the real folder only after this
        // call.
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

std::filesystem::path ScratchDir() {
    static Scratch scratch;
    return scratch.path;
}

}  // namespace fuzz
