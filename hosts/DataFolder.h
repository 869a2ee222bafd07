#pragma once
// The game's data folder: where it is, made private to the user, and held by one running
// game at a time through a lock file inside it.
#include <filesystem>
#include <stdexcept>

namespace hosts {

// The folder cannot be found, made or held; what() is the line to show the player.
class DataFolderError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// $XDG_DATA_HOME/portal-riddles, else ~/.local/share/portal-riddles. Throws DataFolderError
// when neither variable is set: a folder in the shared temporary directory would let any
// local user read or plant the player's files.
std::filesystem::path DefaultDataDir();

class DataFolder {
public:
    // Creates `dir` (and its missing parents) with mode 0700, tightens an existing folder of
    // ours to 0700, and takes the lock file "lock" inside it with flock for the life of this
    // object. Throws DataFolderError when the folder cannot be made or another game holds it
    // (that case changes nothing on disk).
    explicit DataFolder(std::filesystem::path dir);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& path() const { return _dir; }

    static constexpr const char* LockFileName = "lock";

private:
    std::filesystem::path _dir;
    int _lockFd = -1;
};

}  // namespace hosts
