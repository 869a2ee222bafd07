#pragma once
// A fresh, empty directory removed with everything in it on destruction.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
public:
    // Made under $baseEnv when that variable is set (benchmarks pick their disk), else
    // under the system's temporary folder.
    explicit TempDir(const std::string& prefix = "pr-test", const char* baseEnv = nullptr) {
        const char* base = baseEnv ? std::getenv(baseEnv) : nullptr;
        auto root = (base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::string pattern = (root / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder under " + root.string());
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    operator const std::filesystem::path&() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace testsupport
