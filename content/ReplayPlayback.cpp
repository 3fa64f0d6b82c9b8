/*
 * Plays a recorded run again on an engine of its own. The ReplayPlayer constructor puts back the
 * state the run began with, in an order that matters, and leaves a text in the error field if a
 * step fails. StepFrame applies the recorded events that are due and advances one frame; Tick
 * calls it at watching pace, SkipToEnd until the run is over, and Result then reports the outcome.
 * A living player also replaces settings shared by the whole process, such as the data folder, the
 * assists and the ad service, and its members put them back when destroyed.
 */
#include "content/ReplayPlayback.h"

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "content/Ads.h"
#include "content/GameLocalization.h"
#include "content/GameScene.h"
#include "content/GameScenes.h"
#include "core/Assists.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/AdService.h"
#include "host/platform/CloudStore.h"
#include "host/storage/DataFolder.h"
#include "host/text/Localization.h"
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

// Carries out a decision that was recorded as a command rather than as input. Without a flow
// manager, or with a value that matches no case, nothing happens.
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
        // mkdtemp writes the real folder name over the X's in place, so the pattern is the path
        // afterwards. On failure path_ stays empty, which is what ok() reports.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        previous_ = storage::SetDataFolderOverride(path_);
    }
    ~ScratchDataFolder() {
        // The override is put back before the folder is deleted, so the data folder never names a
        // deleted one. The error code keeps a failed delete from throwing out of the destructor.
        storage::SetDataFolderOverride(previous_);
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }

  private:
    std::filesystem::path path_;
    std::optional<std::filesystem::path> previous_;
};

// The player's choices and the ads the run had, in force while the playback lives; the
// watcher's own come back after it.
class RunChoices {
  public:
    explicit RunChoices(const run::Replay& r) : previous_(core::CurrentAssists()) {
        core::Assists a;
        a.speedPercent = r.speedPercent;
        a.reducedMotion = r.reducedMotion;
        a.tapToHop = r.tapToHop;
        core::UseAssists(a);
        // Any kind other than House or Fail plays with ads off.
        const AdsMode mode = r.ads == run::AdsKind::House  ? AdsMode::House
                             : r.ads == run::AdsKind::Fail ? AdsMode::Fail
                                                           : AdsMode::Off;
        // Installing hands back the service that was there; it is owned here until the destructor
        // installs it again.
        previousAds_ = platform::InstallAdService(MakeAdService(mode));
    }
    ~RunChoices() {
        core::UseAssists(previous_);
        platform::InstallAdService(std::move(previousAds_));
    }
    RunChoices(const RunChoices&) = delete;
    RunChoices& operator=(const RunChoices&) = delete;

  private:
    core::Assists previous_;
    std::unique_ptr<platform::AdService> previousAds_;
};

}  // namespace

struct ReplayPlayer::State {
    explicit State(const run::Replay& r) : replay(r) {}
    run::Replay replay;
    // Declared first: gone last, after everything that saves into it.
    ScratchDataFolder scratch;
    std::optional<services::AnalyticsMute> mute;
    // Before the engine: its teardown still speaks to the ads.
    std::optional<RunChoices> choices;
    // Before the engine: its teardown still uses it.
    platform::CloudStore noCloud;
    engine::Engine e;
    // Null until the constructor has added the recorder. The earlier exits all set the error,
    // which done() and Result() test before they touch this pointer.
    run::RunRecorder* recorder = nullptr;
    run::ReplayEvents::Reader reader;
    run::ReplayEvents::Item item;
    // True while item holds an event that is read but not yet applied.
    bool more = false;
    // Seconds for the next frame; stays in force until a frame time event replaces it.
    double frameTime = 0;
    uint64_t frame = 0;
    std::string error;
    bool listening = false;
};

ReplayPlayer::ReplayPlayer(const run::Replay& replay, bool watched)
    : s_(std::make_unique<State>(replay)) {
    State& s = *s_;
    if (!s.scratch.ok()) {
        s.error = "no scratch folder to play the replay in";
        return;
    }
    progress::SaveFileCodec::Result record = progress::SaveFileCodec::Decode(s.replay.record);
    if (record.status != progress::SaveFileCodec::Status::Ok || !record.record) {
        s.error = "this file is not a replay of this game or is damaged (its game state: " +
                  record.error + ")";
        return;
    }
    // Reported before the mute below takes hold, so that watching is counted while the replayed
    // run is not.
    if (watched) services::analytics::ReplayWatched(s.replay.score);
    s.mute.emplace();
    engine::Engine& e = s.e;
    s.listening = true;
    s.noCloud.SetAvailable(false);
    progress::MainManager& state = progress::CreateGameStateObject(e, &s.noCloud);
    state.recordLimits = content::SavedRecordLimits();
    content::AddQuests(state.object());
    // The replay is recorded as well: done() and Result() learn from this recorder that the run
    // ended and how.
    s.recorder = &run::AddRunRecorder(state.object());
    s.recorder->keeps = false;
    // Loading takes some frames, ten at the most. They run before the random state and the clocks
    // are restored, so they leave no trace in the replay.
    for (int i = 0; i < 10 && !state.isGameLoaded; ++i) e.Frame(1.0 / 60.0);
    if (!state.isGameLoaded) {
        s.error = "the game state did not set up";
        return;
    }
    // The edge every incoming record passes; a record it repairs cannot replay exactly.
    const auto repairs = progress::ValidateRecord(*record.record, state.Limits());
    for (const auto& repair : repairs)
        engine::LogWarning("replay: its game state was repaired: " + repair.field);
    state.LoadData(*record.record);
    // Set after LoadData, so the replay's own values stand over whatever the record brought.
    state.energy = s.replay.energy;
    state.lentEnergy = s.replay.lentEnergy;
    state.maxEnergy = s.replay.maxEnergy;
    state.runsCount = s.replay.runsCount;
    state.isFirstRun = s.replay.isFirstRun;
    state.isFirstLaunch = s.replay.isFirstLaunch;
    state.wasReviewAsked = s.replay.wasReviewAsked;
    state.isRewardedAdsLoaded = s.replay.isRewardedAdsLoaded;
    state.isInterstitialAdsLoaded = s.replay.isInterstitialAdsLoaded;
    // The run's clock goes on from where it stood, as the run's own real time does.
    state.clock = [&e, start = s.replay.clockAtStart, from = s.replay.clocks.realTime] {
        // With a start of 1000 and a real time of 50 then, an engine time of 62.5 gives 1012: the
        // fraction is dropped.
        return start + static_cast<int64_t>(e.time().realTime() - from);
    };
    // The texts are there before the run's first frame, in the run's language, as they were in
    // the game; made first, the table no longer reads the watcher's choices over the run's.
    text::Localization& texts = EnsureLocalization(e);
    if (!s.replay.locale.empty()) texts.startLocale = s.replay.locale;
    texts.InitialiseNow();
    // In force before the scene is built, so the build already sees the run's assists and ads.
    s.choices.emplace(s.replay);
    content::RegisterGameScene(e);
    e.SetScreenSize(s.replay.screenWidth, s.replay.screenHeight);
    e.random().Restore(s.replay.random);
    e.time().Restore(s.replay.clocks);
    if (!e.input().RestoreState(s.replay.inputState)) {
        s.error = "this file is not a replay of this game or is damaged (its input)";
        return;
    }
    // The scene is built the way the run had it, between frames or as part of one.
    if (s.replay.builtBetweenFrames)
        e.scenes().LoadNow(run::RunRecorder::kRunScene);
    else
        e.FrameFromSceneBuild(run::RunRecorder::kRunScene);
    s.reader.bytes = s.replay.events;
    // Reads one event ahead; StepFrame relies on finding it in item.
    s.more = s.reader.Next(s.item);
    s.frameTime = s.replay.clocks.realDeltaExact;
}

ReplayPlayer::~ReplayPlayer() {
    // Runs before the members go, so the listeners are gone by the time the engine is torn down.
    if (s_->listening) core::EventManager::RemoveAllListeners();
}

const std::string& ReplayPlayer::error() const {
    return s_->error;
}
engine::Engine& ReplayPlayer::engine() {
    return s_->e;
}
const run::Replay& ReplayPlayer::replay() const {
    return s_->replay;
}
uint64_t ReplayPlayer::frame() const {
    return s_->frame;
}

bool ReplayPlayer::done() const {
    const State& s = *s_;
    // The error comes first because the recorder may still be null. A run recorded with 3000
    // frames is given up at frame 3600 if it has not ended.
    return !s.error.empty() || s.reader.damaged || s.recorder->hasLastRun() ||
           s.frame >= s.replay.frames + kFramesPastTheEnd;
}

bool ReplayPlayer::StepFrame() {
    if (done()) return false;
    State& s = *s_;
    ++s.frame;
    // The counter has already moved, so events marked 1 are applied before the first frame runs.
    // Events sharing a frame are applied in their recorded order, and all of them before the
    // engine steps.
    for (; s.more && s.item.frame <= s.frame; s.more = s.reader.Next(s.item)) {
        if (s.item.isFrameTime)
            s.frameTime = s.item.frameTime;
        else if (s.item.isScreenSize)
            s.e.SetScreenSize(s.item.width, s.item.height);
        else if (s.item.isCommand)
            Command(s.e, static_cast<run::RunCommand>(s.item.command));
        else
            s.e.input().Apply(s.item.event);
    }
    if (s.reader.damaged) return false;
    s.e.Frame(s.frameTime);
    return true;
}

bool ReplayPlayer::Tick() {
    if (paused_ || !s_->error.empty() || s_->reader.damaged) return false;
    if (done()) {
        // After the end the scene keeps moving at the last frame time, without events and without
        // counting frames.
        s_->e.Frame(s_->frameTime);
        return true;
    }
    bool played = false;
    // Double speed plays two whole frames with their recorded times rather than one longer frame,
    // so the run itself does not change. If the first one ends the run, the second is not played.
    for (int i = 0; i < (doubleSpeed_ ? 2 : 1) && StepFrame(); ++i) played = true;
    return played;
}

void ReplayPlayer::SkipToEnd() {
    // Ignores the pause, and stops at the latest at the frame limit in done().
    while (StepFrame()) {
    }
}

PlaybackResult ReplayPlayer::Result() const {
    const State& s = *s_;
    PlaybackResult result;
    result.error = s.error;
    if (!result.error.empty()) return result;
    if (s.reader.damaged)
        result.error = "this file is not a replay of this game or is damaged (its input)";
    if (s.recorder->hasLastRun()) {
        result.ended = true;
        result.score = s.recorder->lastRun().score;
        result.frames = s.recorder->lastRun().frames;
        result.fingerprint = s.recorder->lastRun().fingerprint;
    } else {
        // The run did not end, so the count and the fingerprint describe the scene where the
        // playback stopped.
        result.frames = s.frame;
        result.fingerprint = run::RunRecorder::SceneFingerprint(s_->e);
    }
    return result;
}

ReplayViewer& InstalledReplayViewer() {
    // Made on the first call and shared by all callers, who may set it through the reference.
    static ReplayViewer viewer;
    return viewer;
}

// Plays the whole run in one call. The result is taken while the player still lives; its
// destruction then restores the settings.
PlaybackResult PlayReplay(const run::Replay& replay, bool watched) {
    ReplayPlayer player(replay, watched);
    player.SkipToEnd();
    return player.Result();
}

}  // namespace content
