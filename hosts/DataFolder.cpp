/*
 * Chooses the data folder, creates it and holds it with an flock for as long as a DataFolder
 * lives. The constructor works in a fixed order: make the missing folders, check that the last one
 * is a real folder, narrow its mode, then lock the file inside it.
 */
#include "hosts/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace hosts {
namespace {

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// mkdir -p with 0700 for every folder it makes (the umask may only take bits away).
void MakePrivateFolders(const std::filesystem::path& dir) {
    // Grows one part at a time: "/a/b" tries "/", "/a", then "/a/b". EEXIST is also what a plain
    // file gives, so the constructor still has to check the type.
    std::filesystem::path at;
    for (const auto& part : dir) {
        at /= part;
        if (::mkdir(at.c_str(), 0700) == 0 || errno == EEXIST) continue;
        throw DataFolderError("cannot create the data folder " + Quoted(at) + ": " + std::strerror(errno));
    }
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    // An empty variable counts as unset.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "portal-riddles";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local" / "share" / "portal-riddles";
    throw DataFolderError("neither HOME nor XDG_DATA_HOME is set; give the data folder with --data-dir");
}

DataFolder::DataFolder(std::filesystem::path dir) : _dir(std::move(dir)) {
    MakePrivateFolders(_dir);
    struct stat st{};
    // lstat does not follow a link in the last part, so a link to a folder is refused below.
    if (::lstat(_dir.c_str(), &st) != 0)
        throw DataFolderError("cannot use the data folder " + Quoted(_dir) + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) throw DataFolderError("the data folder " + Quoted(_dir) + " is not a folder");
    // A folder made by an older version is readable by every local user; ours becomes private.
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(_dir.c_str(), st.st_mode & 0700);

    const auto lockPath = _dir / LockFileName;
    // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
    // lock after the game has ended.
    _lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (_lockFd < 0)
        throw DataFolderError("cannot open the lock file " + Quoted(lockPath) + ": " + std::strerror(errno));
    if (::flock(_lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int err = errno;
        ::close(_lockFd);
        // A constructor that throws gets no destructor call, so the descriptor is closed by hand
        // here.
        _lockFd = -1;
        if (err == EWOULDBLOCK)
            throw DataFolderError("the game is already running on the data folder " + Quoted(_dir));
        throw DataFolderError("cannot lock the data folder " + Quoted(_dir) + ": " + std::strerror(err));
    }
}

DataFolder::~DataFolder() {
    if (_lockFd >= 0) ::close(_lockFd);  // closing releases the lock
}

}  // namespace hosts
