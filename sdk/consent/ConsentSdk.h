#pragma once
// Stand-in for the consent SDK: updates the consent information, tells whether a consent
// form exists for this player and whether consent is required (both from the settings
// record "Consent Settings"), shows the form as an overlay with the choices "Consent" and
// "NoConsent", and keeps the consent state in the store until Reset.
// Every callback runs on the main thread, after ResponseDelaySeconds of real time, in the
// engine's delayed-call phase.
//
// One per engine: engine.Get<sdk::ConsentSdk>().
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ToString(ConsentStatus status);

struct FormError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "Consent error " + std::to_string(code) + ": " + message; }
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct ConsentBehaviour {
    bool FormAvailable = true;
    bool ConsentRequired = false;  // a player who has not answered yet must see the form
    double ResponseDelaySeconds = 0.2;
    bool UpdateFails = false;  // each step can be made to fail with ErrorCode / ErrorMessage
    bool LoadFormFails = false;
    bool ShowFormFails = false;
    int ErrorCode = 2;
    std::string ErrorMessage = "The consent service could not be reached.";
};

inline constexpr const char* kConsentSettingsRecord = "Consent Settings";
// The record, or the defaults when it is missing (logged) or malformed (logged per field).
ConsentBehaviour LoadConsentBehaviour(const engine::Resources& resources);

class ConsentSdk;
class FullScreenConsentOverlay;

// A loaded consent form. Main thread.
class ConsentForm {
public:
    explicit ConsentForm(ConsentSdk& sdk);
    // Shows the form; onDismissed runs once the player has chosen (no error), or with the
    // error when it cannot be shown.
    void Show(std::function<void(std::optional<FormError>)> onDismissed);

private:
    ConsentSdk* _sdk;
    std::weak_ptr<const void> _sdkAlive;
};

class ConsentSdk : public engine::EngineSystem {
public:
    using Done = std::function<void(std::optional<FormError>)>;
    using FormLoaded = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

    // Store keys of the kept consent state.
    static constexpr const char* StatusKey = "ConsentSdk.Status";
    static constexpr const char* ConsentKey = "ConsentSdk.Consent";

    explicit ConsentSdk(engine::Engine& engine);
    ~ConsentSdk() override;  // out of line: the overlay type is private to the source

    void RequestInfoUpdate(const ConsentRequestParameters& parameters, Done onDone);
    // Known after an update: false before the first one and after Reset.
    bool IsConsentFormAvailable() const;
    ConsentStatus GetConsentStatus() const;
    void LoadForm(FormLoaded onLoaded);
    // Forgets the kept consent state and the information of the last update.
    void Reset();

    // --- driving the stand-in (tests, automation) ---
    ConsentBehaviour& behaviour() { return _behaviour; }
    bool formShowing() const { return _form != nullptr; }
    // What the form's choices do; nothing when no form is showing.
    void Answer(bool consent);
    // The player's last answer, kept in the store; absent when never answered or reset.
    std::optional<bool> storedConsent() const;
    const std::optional<ConsentRequestParameters>& lastParameters() const { return _lastParameters; }
    int updates() const { return _updates; }
    int formLoads() const { return _formLoads; }
    int formShows() const { return _formShows; }

private:
    friend class ConsentForm;
    void ShowForm(Done onDismissed);
    void After(std::function<void()> fn);
    FormError Error() const { return {_behaviour.ErrorCode, _behaviour.ErrorMessage}; }
    void Store(ConsentStatus status, std::optional<bool> consent);

    engine::Engine& _engine;
    ConsentBehaviour _behaviour;
    bool _infoKnown = false;
    ConsentStatus _status = ConsentStatus::Unknown;
    std::optional<ConsentRequestParameters> _lastParameters;
    std::unique_ptr<FullScreenConsentOverlay> _form;
    Done _onDismissed;
    int _updates = 0, _formLoads = 0, _formShows = 0;
    engine::LifeToken _life;
};

}  // namespace sdk
