/*
 * Plays a recorded run again and holds the outcome against what the file claims, and lists or
 * copies the runs kept on the shelf. Playing goes from reading the file through playback to the
 * comparison, and ends with a message at the first step that fails. The list and export commands
 * share one parser and, when asked, point the storage code at another data folder for the length
 * of the command.
 */
#include "app/ReplayTool.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/ReplayPlayback.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"
#include "run/ReplayShelf.h"

namespace app {
namespace {

// Pads to 16 digits so that fingerprints line up and compare by eye: 255 becomes 00000000000000ff.
// The digits and the closing zero take 17 of the 20 characters.
std::string Hex(uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

int RunReplayFile(const std::string& file, std::ostream& out, std::ostream& err) {
    const run::ReplayRead read = run::ReplayShelf::Read(file);
    if (read.status != run::ReplayStatus::Ok) {
        err << "leafhop: " << file << ": " << read.error << "\n";
        return 2;
    }
    const content::PlaybackResult played = content::PlayReplay(read.replay);
    if (!played.error.empty()) {
        err << "leafhop: " << file << ": " << played.error << "\n";
        return 2;
    }
    out << "replay " << file << ": score " << played.score << ", " << played.frames
        << " frames, fingerprint " << Hex(played.fingerprint) << "\n";
    // Tested before the score, since a run that did not reach its end has no final score to hold
    // against the file.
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
    // The score decides the exit code; a different length or fingerprint is told as a warning and
    // still returns 0.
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

// Takes the whole command line apart before touching the shelf, so a usage mistake returns 2 with
// no run read or written. The folder option may stand before, between or after the words, and the
// last one given wins.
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
                // The prefix with its equals sign is 11 characters long: --data-dir=/tmp/a leaves
                // /tmp/a.
                dataDir = w.substr(11);
            }
            if (dataDir.empty()) {
                err << "leafhop: replay: option --data-dir needs a non-empty path\n";
                return 2;
            }
            continue;
        }
        // A lone dash counts as a word; anything longer that starts with one and was not matched
        // above is refused.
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
    // The override outlasts this call unless it is undone, so the earlier value is kept and put
    // back at the end. A branch added below must set the code and fall through to that line, not
    // return early.
    const auto before = dataDir.empty()
                            ? std::optional<std::filesystem::path>{}
                            : storage::SetDataFolderOverride(std::filesystem::path(dataDir));
    int code = 0;
    if (list) {
        const auto entries = run::ReplayShelf::List();
        if (entries.empty())
            out << "no runs kept in " << run::ReplayShelf::Folder().string() << "\n";
        for (const auto& entry : entries) {
            // A run that cannot be read gets its error on its own row and the list goes on, still
            // with exit code 0.
            const run::ReplayRead read = run::ReplayShelf::Read(entry.path);
            out << entry.name << "  ";
            // Half a second is added before the cast cuts the fraction: 1000 frames of 1/60 s are
            // 16.67 s, shown as 17.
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
            // The bytes are copied as they stand, without being parsed as a replay.
            const storage::ReadResult file =
                storage::ReadFileLimited(*path, run::ReplayFile::kMaxFileBytes);
            // Starts as the read's message; when the read went well and the write fails, the write
            // puts its own there.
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
