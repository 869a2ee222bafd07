#pragma once
// The device: language, app version, editor flag, frame-rate target, vibration, toasts,
// quitting and opening external addresses. Side effects are recorded for tests and
// logged; hosts plug in what the platform really does.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Device {
public:
    Device(std::string language, std::string appVersion, bool editor);

    // Two-letter ISO 639-1 code of the system language, lower case ("en", "ru").
    const std::string& language() const { return _language; }
    // The whole language tag as given, lower case ("zh-hant", "pt_br.utf-8"): the script or
    // region that language() drops.
    const std::string& locale() const { return _locale; }
    void SetLanguage(std::string code);
    const std::string& appVersion() const { return _version; }
    bool isEditor() const { return _editor; }

    int targetFrameRate() const { return _targetFps; }
    void SetTargetFrameRate(int fps);

    void Vibrate();
    int vibrations() const { return _vibrations; }

    void ShowToast(const std::string& text);
    const std::vector<std::string>& toasts() const { return _toasts; }

    // Opens an http(s) address in the system browser; other schemes are refused.
    // Returns whether it was accepted. No shell is involved.
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return _opened; }
    // The host's way of opening an address (the headless host only records).
    void SetUrlOpener(std::function<void(const std::string&)> opener) { _opener = std::move(opener); }

    static bool IsWebAddress(const std::string& url);

private:
    std::string _language, _locale, _version;
    bool _editor;
    int _targetFps = -1;
    int _vibrations = 0;
    std::vector<std::string> _toasts, _opened;
    std::function<void(const std::string&)> _opener;
};

// Opens an address with xdg-open through posix_spawn (argument vector, no shell).
void SpawnUrlOpener(const std::string& url);

}  // namespace engine
