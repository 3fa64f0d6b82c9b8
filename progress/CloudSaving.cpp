/*
 * Links the player's record to the cloud store and decides when the game's setup may start.
 * Enabling subscribes to the store, the first frame asks for a synchronisation, and each frame
 * polls the store. The completion callback reads the record and then starts the setup, which
 * starts directly when the store is unavailable. A record that cannot be parsed, or that needed
 * repairs, is set aside under another suffix before anything may replace it.
 */
#include "progress/CloudSaving.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/uikit/Label.h"
#include "progress/MainManager.h"
#include "progress/PlayerDataJson.h"
#include "progress/RecordValidation.h"

namespace progress {

platform::CloudStore& CloudSaving::Store() const {
    // A store set on the component takes precedence over the engine's service.
    return store != nullptr ? *store : engine().Service<platform::CloudStore>();
}

void CloudSaving::Created() {
    mainManager = engine().Find<MainManager>();
}

void CloudSaving::Enabled() {
    platform::CloudStore& s = Store();
    // Remembered so that Disabled unsubscribes from this same store, even if Store() would by then
    // return another one.
    subscribedTo_ = &s;
    s.Watch(cloudKey);
    subscriptions_[0] = s.OnUserChange(
        [this](const auto& result, const std::string& error) { OnUserChange(result, error); });
    subscriptions_[1] =
        s.OnSavedDataChange([this](const auto& result) { OnSavedDataChange(result); });
    subscriptions_[2] =
        s.OnSynchronizeComplete([this](const auto& result) { OnSynchronizeComplete(result); });
}

void CloudSaving::Disabled() {
    if (subscribedTo_ == nullptr) return;
    for (const auto id : subscriptions_) subscribedTo_->Unsubscribe(id);
    subscribedTo_ = nullptr;
}

void CloudSaving::FirstFrame() {
    if (Store().IsAvailable()) {
        Store().Synchronize();
    } else {
        // No store will ever report a synchronisation: set up now so the game still starts.
        StartSetupOnce();
    }
}

void CloudSaving::Frame() {
    // Real time keeps advancing while a popup or pause holds the game's time.
    Store().Poll(engine().time().realTime());
}

void CloudSaving::StartSetupOnce() {
    // The handle may be empty or its object gone since Created, so it is looked up again before
    // giving up. When that fails, the loaded flag stays unset and a later synchronisation can
    // still start the setup.
    if (!mainManager.alive()) mainManager = engine().Find<MainManager>();
    MainManager* state = mainManager.Get();
    if (state == nullptr) {
        engine::LogError("No game state to set up");
        return;
    }
    if (state->isCloudSavingLoaded) return;
    // The flag lives on the game state, so repeated synchronisations do not run the setup again.
    // It is raised before the call, so a nested call during the setup returns early.
    state->isCloudSavingLoaded = true;
    state->InitialSetup();
}

void CloudSaving::OnUserChange(const platform::CloudStore::UserChange& result,
                               const std::string& error) {
    engine::Log("Cloud user: " + result.user + (error.empty() ? "" : " (" + error + ")"));
}

void CloudSaving::OnSavedDataChange(const platform::CloudStore::SavedDataChange& result) {
    engine::Log("OnSavedDataChange");
    for (const std::string& key : result.changedKeys) {
        // The state is not reloaded when the copy changes elsewhere; the next save wins.
        if (key == cloudKey) (void)Store().ReadCloudAndLocal(key, "default");
    }
}

void CloudSaving::OnSynchronizeComplete(const platform::CloudStore::SynchronizeResult& result) {
    const std::string status = result.success ? "True" : "False";
    engine::Log("Received synchronize finish callback.");
    engine::Log("Status: " + status);
    syncStatus_ = result.success ? 1 : -1;
    if (engine::SceneObject* label = debug.Get())
        if (auto* text = label->GetComponent<uikit::Label>()) text->SetText(status);
    // Read before the setup starts, so the record is already in place by then. This happens after
    // a failed synchronisation too: the store is still asked for what it has, and the game still
    // starts.
    myCloudData = GetCloudData(cloudKey);
    StartSetupOnce();
}

void CloudSaving::SaveCloudData(std::string_view key, const PlayerData& data) {
    engine::Log("SAVING TO CLOUD");
    const std::string text = PlayerDataJson::ToJson(data);
    engine::LogDebug(text);
    Store().SetString(key, text);
}

// Returns nothing both when the key has no record and when its text cannot be parsed; only the log
// tells the two apart. A record that needed repairs is returned in its repaired form.
std::optional<PlayerData> CloudSaving::GetCloudData(std::string_view key) {
    const std::optional<std::string> text = Store().GetString(key);
    if (!text) {
        engine::Log("No cloud record under \"" + std::string(key) + "\"");
        return std::nullopt;
    }
    PlayerDataJson::Result parsed = PlayerDataJson::FromJson(*text);
    if (!parsed.record) {
        // Maybe another device's copy caught mid-sync: kept, so no save can spread defaults
        // over it.
        const std::string reason = text->empty() ? std::string("it is empty") : parsed.error;
        std::string error;
        // An empty path means the copy could not be made, with the reason in the error text.
        const std::filesystem::path kept = Store().KeepAside(key, ".unreadable", &error);
        if (kept.empty()) {
            engine::LogError("The cloud record could not be read (" + reason +
                             ") nor kept aside (" + error + "); it is not replaced");
        } else {
            engine::LogError("The cloud record could not be read (" + reason + "); kept it as " +
                             kept.string());
        }
        return std::nullopt;
    }
    if (!mainManager.alive()) mainManager = engine().Find<MainManager>();
    const MainManager* state = mainManager.Get();
    // The limits come from the game state when there is one, otherwise from the defaults.
    // Validation corrects the record in place and lists what it changed, so an empty list means
    // the stored text can stay as it is.
    const std::vector<RecordRepair> repairs =
        ValidateRecord(*parsed.record, state != nullptr ? state->Limits() : RecordLimits{});
    if (!repairs.empty()) KeepRepaired(key, *parsed.record, repairs);
    // The move is needed because a member of a local is not moved implicitly on return; without it
    // the whole record would be copied.
    return std::move(parsed.record);
}

void CloudSaving::KeepRepaired(std::string_view key, const PlayerData& record,
                               const std::vector<RecordRepair>& repairs) {
    const std::string what = "The cloud record was repaired: " + DescribeRepairs(repairs);
    std::string error;
    // Must come before the write below, which replaces the stored text. If it fails, the function
    // stops there, yet the caller still returns the repaired record for this session.
    const std::filesystem::path kept = Store().KeepAside(key, ".repaired", &error);
    if (kept.empty()) {
        // The store now refuses to write the key, so the original stays as it is.
        engine::LogError(what + "; the original could not be kept aside (" + error +
                         "); it is not replaced");
        return;
    }
    // Stored at once: kept a single time, and the next start finds nothing to repair.
    Store().SetString(key, PlayerDataJson::ToJson(record));
    engine::LogWarning(what + "; the original is kept as " + kept.string());
}

}  // namespace progress
