#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/platform/CloudStore.h"
#include "progress/PlayerData.h"
#include "progress/RecordValidation.h"

namespace progress {

class MainManager;

// The cloud copy of the record, as JSON under one key of the cloud store. Its first completed
// synchronisation starts the game state's set-up; with no store on the device, set-up starts
// before the first frame instead.
class CloudSaving : public engine::ComponentOf<CloudSaving> {
  public:
    // `cloudStore`: the store to use; none means the engine's.
    explicit CloudSaving(platform::CloudStore* cloudStore = nullptr) : store(cloudStore) {}

    // The key the content gives; the save tool looks for the cloud copy under it too.
    static constexpr const char* kDefaultCloudKey = "playerData";
    std::string cloudKey = kDefaultCloudKey;
    // Labels showing the outcome of the synchronisation (content). The label widget is not
    // built yet; the outcome goes to the log meanwhile.
    engine::Handle<engine::SceneObject> debug;
    engine::Handle<engine::SceneObject> debug1;
    engine::Handle<engine::SceneObject> debug2;
    bool isSyncAfterReconnectInternet = false;  // declared; unused

    // The last synchronisation: 1 succeeded, -1 failed, 0 none yet (the developer overlay).
    int syncStatus() const { return syncStatus_; }

    platform::CloudStore* store = nullptr;

    void SaveCloudData(std::string_view key, const PlayerData& data);
    // The record under `key`, checked against the game state's limits. A record they would
    // change is repaired: the stored text as it was is kept aside ("<key>.repaired"), the
    // repaired record is stored in its place, and one line names each change.
    std::optional<PlayerData> GetCloudData(std::string_view key);

  protected:
    void Created() override;
    void Enabled() override;
    void Disabled() override;
    void FirstFrame() override;
    void Frame() override;

  private:
    int syncStatus_ = 0;
    platform::CloudStore& Store() const;
    void OnUserChange(const platform::CloudStore::UserChange& result, const std::string& error);
    void OnSavedDataChange(const platform::CloudStore::SavedDataChange& result);
    void OnSynchronizeComplete(const platform::CloudStore::SynchronizeResult& result);
    void StartSetupOnce();
    void KeepRepaired(std::string_view key, const PlayerData& record,
                      const std::vector<RecordRepair>& repairs);

    std::optional<PlayerData> myCloudData;
    engine::Handle<MainManager> mainManager;
    platform::CloudStore* subscribedTo_ = nullptr;
    platform::CloudStore::Subscription subscriptions_[3] = {};
};

}  // namespace progress
