/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents when the object is destroyed.
 */
#include "fakes.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace gametest {

TempDir::TempDir() {
    auto pattern = (std::filesystem::temp_directory_path() / "pr-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace gametest
