#include "content/ReplayPlayback.h"

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "content/GameScene.h"
#include "content/GameScenes.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/storage/DataFolder.h"
#include "progress/MainManager.h"
#include "progress/RecordValidation.h"
#include "progress/SaveFileCodec.h"
#include "run/GameFlowManager.h"
#include "run/RunRecorder.h"
#include "services/Analytics.h"

namespace content {
namespace {

// A run that goes on this long past its recorded end never ends.
constexpr uint64_t kFramesPastTheEnd = 600;

void Command(engine::Engine& e, run::RunCommand command) {
    run::GameFlowManager* flow = e.Find<run::GameFlowManager>();
    if (!flow) return;
    switch (command) {
        case run::RunCommand::ResurrectByAd:
            flow->BuyHeartForAdd();
            break;
        case run::RunCommand::ResurrectByStars:
            flow->buyHeartForDiamonds();
            break;
        case run::RunCommand::Decline:
            flow->CancelRessurectiong();
            break;
        case run::RunCommand::Count:
            break;
    }
}

// A folder of its own for the playback's saves, gone when it ends: the run saves as it goes,
// and none of that may reach a player's save.
class ScratchDataFolder {
  public:
    ScratchDataFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "leafhop-replay-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        previous_ = storage::SetDataFolderOverride(path_);
    }
    ~ScratchDataFolder() {
        storage::SetDataFolderOverride(previous_);
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }

  private:
    std::filesystem::path path_;
    std::optional<std::filesystem::path> previous_;
};

}  // namespace

PlaybackResult PlayReplay(const run::Replay& replay, bool watched) {
    PlaybackResult result;
    const ScratchDataFolder scratch;
    if (!scratch.ok()) {
        result.error = "no scratch folder to play the replay in";
        return result;
    }
    progress::SaveFileCodec::Result record = progress::SaveFileCodec::Decode(replay.record);
    if (record.status != progress::SaveFileCodec::Status::Ok || !record.record) {
        result.error = "this file is not a replay of this game or is damaged (its game state: " +
                       record.error + ")";
        return result;
    }
    if (watched) services::analytics::ReplayWatched(replay.score);
    const services::AnalyticsMute mute;
    {
        // Declared first: the engine's teardown still uses it.
        platform::CloudStore noCloud;
        noCloud.SetAvailable(false);
        engine::Engine e;
        progress::MainManager& state = progress::CreateGameStateObject(e, &noCloud);
        state.recordLimits = content::SavedRecordLimits();
        content::AddQuests(state.object());
        run::RunRecorder& recorder = run::AddRunRecorder(state.object());
        recorder.keeps = false;
        for (int i = 0; i < 10 && !state.isGameLoaded; ++i) e.Frame(1.0 / 60.0);
        if (!state.isGameLoaded) {
            result.error = "the game state did not set up";
            return result;
        }
        // The edge every incoming record passes; a record it repairs cannot replay exactly.
        const auto repairs = progress::ValidateRecord(*record.record, state.Limits());
        for (const auto& repair : repairs)
            engine::LogWarning("replay: its game state was repaired: " + repair.field);
        state.LoadData(*record.record);
        state.energy = replay.energy;
        state.lentEnergy = replay.lentEnergy;
        state.maxEnergy = replay.maxEnergy;
        state.runsCount = replay.runsCount;
        state.isFirstRun = replay.isFirstRun;
        state.isFirstLaunch = replay.isFirstLaunch;
        state.wasReviewAsked = replay.wasReviewAsked;
        state.isRewardedAdsLoaded = replay.isRewardedAdsLoaded;
        state.isInterstitialAdsLoaded = replay.isInterstitialAdsLoaded;
        // The run's clock goes on from where it stood, as the run's own real time does.
        state.clock = [&e, start = replay.clockAtStart, from = replay.clocks.realTime] {
            return start + static_cast<int64_t>(e.time().realTime() - from);
        };
        content::RegisterGameScene(e);
        e.SetScreenSize(replay.screenWidth, replay.screenHeight);
        e.random().Restore(replay.random);
        e.time().Restore(replay.clocks);
        if (!e.input().RestoreState(replay.inputState)) {
            result.error = "this file is not a replay of this game or is damaged (its input)";
            core::EventManager::RemoveAllListeners();
            return result;
        }
        if (replay.builtBetweenFrames)
            e.scenes().LoadNow(run::RunRecorder::kRunScene);
        else
            e.FrameFromSceneBuild(run::RunRecorder::kRunScene);

        run::ReplayEvents::Reader reader;
        reader.bytes = replay.events;
        run::ReplayEvents::Item item;
        bool more = reader.Next(item);
        double frameTime = replay.clocks.realDeltaExact;
        uint64_t frame = 0;
        while (!recorder.hasLastRun() && frame < replay.frames + kFramesPastTheEnd) {
            ++frame;
            for (; more && item.frame <= frame; more = reader.Next(item)) {
                if (item.isFrameTime)
                    frameTime = item.frameTime;
                else if (item.isCommand)
                    Command(e, static_cast<run::RunCommand>(item.command));
                else
                    e.input().Apply(item.event);
            }
            if (reader.damaged) break;
            e.Frame(frameTime);
        }
        if (reader.damaged)
            result.error = "this file is not a replay of this game or is damaged (its input)";
        if (recorder.hasLastRun()) {
            result.ended = true;
            result.score = recorder.lastRun().score;
            result.frames = recorder.lastRun().frames;
            result.fingerprint = recorder.lastRun().fingerprint;
        } else {
            result.frames = frame;
            result.fingerprint = run::RunRecorder::SceneFingerprint(e);
        }
        core::EventManager::RemoveAllListeners();
    }
    return result;
}

}  // namespace content
