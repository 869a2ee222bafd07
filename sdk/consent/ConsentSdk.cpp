/*
 * Plays a consent service from settings: requests are counted at once and answered later through
 * After. The usual path is RequestInfoUpdate, LoadForm, then Show on the loaded form, which puts
 * up an overlay whose buttons call Answer. Answer removes the overlay, stores the choice and
 * reports the dismissal. The status and the choice are kept in the engine's prefs under two keys,
 * and the constructor reads the status back.
 */
#include "sdk/consent/ConsentSdk.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/SettingsReader.h"

#include <cmath>

namespace sdk {

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::NotRequired:
            return "not required";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

ConsentBehaviour LoadConsentBehaviour(const engine::Resources& resources) {
    ConsentBehaviour b;
    auto record = resources.LoadJson(kConsentSettingsRecord);
    if (!record || !record->is_object()) {
        engine::Log::Warningf("settings \"{}\" missing or not an object; the consent SDK uses its defaults",
                              kConsentSettingsRecord);
        return b;
    }
    const std::string name = kConsentSettingsRecord;
    ReadField(*record, "FormAvailable", b.FormAvailable, name);
    ReadField(*record, "ConsentRequired", b.ConsentRequired, name);
    ReadField(*record, "ResponseDelaySeconds", b.ResponseDelaySeconds, name, "", {0, 600});
    ReadField(*record, "UpdateFails", b.UpdateFails, name);
    ReadField(*record, "LoadFormFails", b.LoadFormFails, name);
    ReadField(*record, "ShowFormFails", b.ShowFormFails, name);
    ReadField(*record, "ErrorCode", b.ErrorCode, name);
    ReadField(*record, "ErrorMessage", b.ErrorMessage, name);
    return b;
}

// ---------------------------------------------------------------- the form overlay

class FullScreenConsentOverlay {
public:
    FullScreenConsentOverlay(engine::Engine& engine, ConsentSdk& sdk) : _engine(engine) {
        using engine::Color;
        engine::GameObject& root = engine.CreateObject("Consent Form");
        // One above kOverlaySortingOrder, so the form sorts over an overlay that uses that order.
        root.AddComponent<engine::Canvas>().sortingOrder = kOverlaySortingOrder + 1;
        engine.DontDestroyOnLoad(root);
        _root = &root;

        engine::GameObject& background = engine.CreateObject("Background", &root);
        engine::EnsureRectTransform(background).Stretch();
        background.AddComponent<engine::Image>().color = Color::Rgb(0xfafafc);
        engine::AddLabel(background, "Title", "We value your privacy", 64, Color::Black(),
                         engine::Rect{90, 520, 900, 120});
        engine::AddLabel(background, "Body",
                         "We and our partners use data to show you adverts. Choose whether the adverts you see may "
                         "be personalised.",
                         40, Color::Black(), engine::Rect{90, 680, 900, 360});
        const Color face = Color::Rgb(0x2f6fe0);
        // Both buttons hold the sdk by reference. The sdk owns this overlay, and Answer destroys
        // it.
        engine::AddLabelledButton(background, "Consent", {140, 1160, 800, 150}, face, 24, "Allow", 44, Color::White(),
                                  "Consent", [&sdk] { sdk.Answer(true); });
        engine::AddLabelledButton(background, "Do Not Consent", {140, 1350, 800, 150}, face, 24, "Do not allow", 44,
                                  Color::White(), "NoConsent", [&sdk] { sdk.Answer(false); });
    }
    ~FullScreenConsentOverlay() {
        // The root is held through a Ref and checked, as the object may already be gone by now.
        if (auto* obj = _root.get()) _engine.Destroy(*obj);
    }

private:
    engine::Engine& _engine;
    engine::Ref<engine::GameObject> _root;
};

// ---------------------------------------------------------------- form

ConsentForm::ConsentForm(ConsentSdk& sdk) : _sdk(&sdk), _sdkAlive(sdk._life.Watch()) {}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
    // The caller shares ownership of the form and may keep it longer than the sdk, so the raw
    // pointer is used only after this check. With the sdk gone, onDismissed is not called.
    if (_sdkAlive.expired()) return;
    _sdk->ShowForm(std::move(onDismissed));
}

// ---------------------------------------------------------------- sdk

ConsentSdk::ConsentSdk(engine::Engine& engine) : _engine(engine), _behaviour(LoadConsentBehaviour(engine.resources())) {
    const int stored = engine.prefs().GetInt(StatusKey, 0);
    // Only 0 to 3 name a status; a stored 4 or -1 leaves it Unknown.
    if (stored >= 0 && stored <= 3) _status = static_cast<ConsentStatus>(stored);
}

// Deleting the unique_ptr's overlay needs its full type, which is defined above in this source.
ConsentSdk::~ConsentSdk() = default;

// The delay is read when the call is queued, so a change made through behaviour() affects later
// requests only. The failure flags for updates and loads are read when the callback runs.
void ConsentSdk::After(std::function<void()> fn) {
    _engine.scheduler().After(_behaviour.ResponseDelaySeconds, engine::TimeBase::Unscaled, _life.Watch(), std::move(fn),
                              "consent SDK: callback");
}

void ConsentSdk::RequestInfoUpdate(const ConsentRequestParameters& parameters, Done onDone) {
    ++_updates;
    _lastParameters = parameters;
    After([this, onDone = std::move(onDone)] {
        // A failed update leaves the status and _infoKnown as they were, so an earlier good update
        // still counts.
        if (_behaviour.UpdateFails) {
            if (onDone) onDone(Error());
            return;
        }
        _infoKnown = true;
        // An answer already given outlasts updates: Obtained stays even with ConsentRequired set,
        // while Required can turn into NotRequired. This result lives in memory only; Store is
        // called just for an answer.
        if (_status != ConsentStatus::Obtained)
            _status = _behaviour.ConsentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
        if (onDone) onDone(std::nullopt);
    });
}

bool ConsentSdk::IsConsentFormAvailable() const { return _infoKnown && _behaviour.FormAvailable; }

ConsentStatus ConsentSdk::GetConsentStatus() const { return _status; }

void ConsentSdk::LoadForm(FormLoaded onLoaded) {
    ++_formLoads;
    After([this, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) return;
        // The configured failure goes before the availability check. Both are judged after the
        // delay, so an update that finishes in the meantime makes the form available.
        if (_behaviour.LoadFormFails) return onLoaded(nullptr, Error());
        if (!IsConsentFormAvailable()) return onLoaded(nullptr, FormError{7, "No consent form is available."});
        onLoaded(std::make_shared<ConsentForm>(*this), std::nullopt);
    });
}

void ConsentSdk::ShowForm(Done onDismissed) {
    ++_formShows;
    if (_behaviour.ShowFormFails || _form) {
        // A form on screen gives code 8 even when ShowFormFails is set. The error is copied now,
        // and the showing form keeps its own callback.
        const FormError error = _form ? FormError{8, "A consent form is already on screen."} : Error();
        After([onDismissed = std::move(onDismissed), error] {
            if (onDismissed) onDismissed(error);
        });
        return;
    }
    // Kept until Answer takes it; the overlay itself knows nothing of the callback.
    _onDismissed = std::move(onDismissed);
    _form = std::make_unique<FullScreenConsentOverlay>(_engine, *this);
}

void ConsentSdk::Answer(bool consent) {
    if (!_form) return;
    // Dropping the form first makes a second answer return above, so one form gives one stored
    // choice.
    _form.reset();
    // Obtained means that the player has answered, not that they agreed: a refusal stores status 3
    // and consent 0.
    Store(ConsentStatus::Obtained, consent);
    // The exchange empties _onDismissed, so the next form starts without an old callback.
    After([done = std::exchange(_onDismissed, {})] {
        if (done) done(std::nullopt);
    });
}

void ConsentSdk::Store(ConsentStatus status, std::optional<bool> consent) {
    // Set before the store is tried, so the answer holds for this run even when SetInt throws.
    _status = status;
    try {
        _engine.prefs().SetInt(StatusKey, static_cast<int>(status));
        if (consent) _engine.prefs().SetInt(ConsentKey, *consent ? 1 : 0);
    } catch (const std::exception& e) {
        engine::Log::Errorf("consent SDK: the consent state could not be stored: {}", e.what());
    }
}

std::optional<bool> ConsentSdk::storedConsent() const {
    // Tells "never answered" apart from a refusal, which is stored as 0.
    if (!_engine.prefs().HasKey(ConsentKey)) return std::nullopt;
    return _engine.prefs().GetInt(ConsentKey, 0) == 1;
}

void ConsentSdk::Reset() {
    _infoKnown = false;
    // Memory is cleared first, so a failing store cannot keep the old status alive in this run.
    // The counters and last parameters stay.
    _status = ConsentStatus::Unknown;
    try {
        _engine.prefs().DeleteKey(StatusKey);
        _engine.prefs().DeleteKey(ConsentKey);
    } catch (const std::exception& e) {
        engine::Log::Errorf("consent SDK: the consent state could not be cleared: {}", e.what());
    }
}

}  // namespace sdk
