#include "engine/core/Device.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

extern char** environ;

namespace engine {

Device::Device(std::string language, std::string appVersion, bool editor)
    : _version(std::move(appVersion)), _editor(editor) {
    SetLanguage(std::move(language));
}

void Device::SetLanguage(std::string code) {
    _locale = code;
    std::transform(_locale.begin(), _locale.end(), _locale.begin(), [](unsigned char c) { return std::tolower(c); });
    // Accept "ru", "ru_RU.UTF-8", "ru-RU": keep the language part.
    auto cut = code.find_first_of("_-.@");
    if (cut != std::string::npos) code.resize(cut);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    if (code.empty() || code == "c" || code == "posix") code = "en";
    _language = code;
}

void Device::SetTargetFrameRate(int fps) {
    _targetFps = fps;
    Log::Infof("target frame rate {}", fps);
}

void Device::Vibrate() {
    ++_vibrations;
    Log::Info("device vibrates");
}

void Device::ShowToast(const std::string& text) {
    _toasts.push_back(text);
    Log::Infof("toast: {}", text);
}

bool Device::IsWebAddress(const std::string& url) {
    auto lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!scheme) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool Device::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warningf("refusing to open \"{}\": only http and https addresses are opened", url);
        return false;
    }
    _opened.push_back(url);
    Log::Infof("open address {}", url);
    if (_opener) _opener(url);
    return true;
}

void SpawnUrlOpener(const std::string& url) {
    if (!Device::IsWebAddress(url)) return;
#ifdef __EMSCRIPTEN__
    // A page starts no programs (and has no thread to reap one): its host opens addresses itself.
    Log::Warningf("cannot open {}: no program can be started here", url);
#else
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    // The browser must not read or write our standard streams: with --script - they carry
    // the driver's conversation.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) {
        Log::Warningf("cannot start xdg-open for {} (install xdg-utils)", url);
        return;
    }
    // Reap off the main thread so no zombie is left and the frame never blocks.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
#endif
}

}  // namespace engine
