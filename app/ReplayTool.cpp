#include "app/ReplayTool.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/GameScene.h"
#include "content/GameScenes.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"
#include "progress/MainManager.h"
#include "progress/RecordValidation.h"
#include "progress/SaveFileCodec.h"
#include "run/GameFlowManager.h"
#include "run/ReplayShelf.h"
#include "run/RunRecorder.h"
#include "services/Analytics.h"

namespace app {
namespace {

// A run that goes on this long past its recorded end never ends.
constexpr uint64_t kFramesPastTheEnd = 600;

std::string Hex(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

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

}  // namespace

PlaybackResult PlayReplay(const run::Replay& replay, bool watched) {
    PlaybackResult result;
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

int RunReplayFile(const std::string& file, std::ostream& out, std::ostream& err) {
    const run::ReplayRead read = run::ReplayShelf::Read(file);
    if (read.status != run::ReplayStatus::Ok) {
        err << "leafhop: " << file << ": " << read.error << "\n";
        return 2;
    }
    const PlaybackResult played = PlayReplay(read.replay);
    if (!played.error.empty()) {
        err << "leafhop: " << file << ": " << played.error << "\n";
        return 2;
    }
    out << "replay " << file << ": score " << played.score << ", " << played.frames
        << " frames, fingerprint " << Hex(played.fingerprint) << "\n";
    if (!played.ended) {
        err << "leafhop: the run did not end by frame " << played.frames << " (the file says "
            << read.replay.frames << ")\n";
        return 1;
    }
    if (played.score != read.replay.score) {
        err << "leafhop: the file claims a score of " << read.replay.score << "; played, it makes "
            << played.score << "\n";
        return 1;
    }
    if (played.frames != read.replay.frames || played.fingerprint != read.replay.fingerprint)
        err << "leafhop: warning: the run ended with the same score but not as it was recorded"
            << " (" << read.replay.frames << " frames, fingerprint " << Hex(read.replay.fingerprint)
            << ")\n";
    return 0;
}

namespace {

constexpr const char* kUsage =
    "usage: leafhop replay list [--data-dir DIR]\n"
    "       leafhop replay export NAME FILE [--data-dir DIR]\n"
    "\n"
    "The kept runs are the best one (best) and the last 20 (run-000001 on), beside the save.\n"
    "list names each with its score and length; export copies one to FILE (never over a file\n"
    "that is there); leafhop --replay FILE plays it again.\n";

}  // namespace

int RunReplayTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::string dataDir;
    for (int i = 0; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--help" || w == "-h") {
            out << kUsage;
            return 0;
        }
        if (w == "--data-dir" || w.rfind("--data-dir=", 0) == 0) {
            if (w == "--data-dir") {
                if (i + 1 >= argc) {
                    err << "leafhop: replay: option --data-dir needs a value\n";
                    return 2;
                }
                dataDir = argv[++i];
            } else {
                dataDir = w.substr(11);
            }
            if (dataDir.empty()) {
                err << "leafhop: replay: option --data-dir needs a non-empty path\n";
                return 2;
            }
            continue;
        }
        if (w.size() > 1 && w[0] == '-') {
            err << "leafhop: replay: unknown option \"" << w << "\" (see leafhop replay --help)\n";
            return 2;
        }
        words.push_back(w);
    }
    const bool list = !words.empty() && words[0] == "list" && words.size() == 1;
    const bool exporting = !words.empty() && words[0] == "export" && words.size() == 3;
    if (!list && !exporting) {
        err << "leafhop: replay: expected list or export NAME FILE (see leafhop replay --help)\n";
        return 2;
    }
    const auto before = dataDir.empty()
                            ? std::optional<std::filesystem::path>{}
                            : storage::SetDataFolderOverride(std::filesystem::path(dataDir));
    int code = 0;
    if (list) {
        const auto entries = run::ReplayShelf::List();
        if (entries.empty())
            out << "no runs kept in " << run::ReplayShelf::Folder().string() << "\n";
        for (const auto& entry : entries) {
            const run::ReplayRead read = run::ReplayShelf::Read(entry.path);
            out << entry.name << "  ";
            if (read.status == run::ReplayStatus::Ok)
                out << "score " << read.replay.score << ", " << read.replay.frames << " frames ("
                    << static_cast<int>(read.replay.frames * read.replay.clocks.realDeltaExact +
                                        0.5)
                    << " s)\n";
            else
                out << read.error << "\n";
        }
    } else {
        const auto path = run::ReplayShelf::Find(words[1]);
        std::error_code ec;
        if (!path) {
            err << "leafhop: replay: no kept run is named \"" << words[1]
                << "\" (see leafhop replay list)\n";
            code = 1;
        } else if (std::filesystem::exists(words[2], ec)) {
            err << "leafhop: replay: " << words[2] << " is there already; nothing written\n";
            code = 1;
        } else {
            const storage::ReadResult file =
                storage::ReadFileLimited(*path, run::ReplayFile::kMaxFileBytes);
            std::string error = file.error;
            if (file.status != storage::ReadStatus::Ok ||
                !storage::WriteFileAtomically(words[2], file.bytes, &error)) {
                err << "leafhop: replay: cannot export " << words[1] << ": " << error << "\n";
                code = 1;
            } else {
                out << "exported " << words[1] << " to " << words[2] << "\n";
            }
        }
    }
    if (!dataDir.empty()) storage::SetDataFolderOverride(before);
    return code;
}

}  // namespace app
