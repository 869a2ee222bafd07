// A page cannot start programs: what would spawn one (the font book's fc-match, with
// fontconfig off here anyway) gets the answer an unsupported call gives.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
