/*
 * Shows, lists, imports and restores the player's save from the command line, without starting the
 * game. Arguments are parsed into one request, the folders are settled from it, and a single
 * command then runs on them. The two commands that write share one path: the new bytes are built
 * and proved readable in memory, the data folder is locked, the old save is kept as a backup, and
 * the new one is put in its place. A refusal before that last stage leaves the save as it was.
 * Reading takes no lock.
 */
#include "app/SaveTool.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/StartFolders.h"
#include "content/GameScenes.h"
#include "host/platform/CommandLine.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"
#include "host/storage/FolderLock.h"
#include "progress/CloudSaving.h"
#include "progress/MainManager.h"
#include "progress/PlayerDataJson.h"
#include "progress/RecordValidation.h"
#include "progress/SaveFileCodec.h"

namespace {

constexpr const char* kUsage =
    "usage: leafhop save show [--data-dir DIR]\n"
    "       leafhop save list [--data-dir DIR] [--cloud-dir DIR]\n"
    "       leafhop save import FILE.json [--data-dir DIR]\n"
    "       leafhop save restore FILE [--data-dir DIR] [--cloud-dir DIR]\n";

constexpr const char* kFolders =
    "  --data-dir DIR   the save's folder (default $XDG_DATA_HOME/leafhop)\n"
    "  --cloud-dir DIR  the cloud folder (default: cloud in the save's folder)\n"
    "  -h, --help       this text\n";

// One row per command; a command without a row here gets the general help instead of its own.
struct CommandHelp {
    const char* command;
    const char* text;
};

// What `leafhop save COMMAND --help` prints.
constexpr CommandHelp kCommandHelp[] = {
    {"show",
     "usage: leafhop save show [--data-dir DIR]\n"
     "\n"
     "Prints the save as a record in the cloud copy's text form (JSON). It only reads: a damaged\n"
     "save is reported, never moved aside.\n"},
    {"list",
     "usage: leafhop save list [--data-dir DIR] [--cloud-dir DIR]\n"
     "\n"
     "Lists the save and every copy kept of it, one a line: its kind (save, backup, repaired,\n"
     "unreadable, cloud, conflict), best score, coins, when it was saved, and its file.\n"},
    {"import",
     "usage: leafhop save import FILE.json [--data-dir DIR]\n"
     "\n"
     "Writes a save from a record in the text form save show prints, keeping the save it\n"
     "replaces as data.fr.bak. A record that lacks a member, has one the save does not know,\n"
     "or that the game would repair is refused, naming each field; nothing is written.\n"},
    {"restore",
     "usage: leafhop save restore FILE [--data-dir DIR] [--cloud-dir DIR]\n"
     "\n"
     "Puts a kept copy back as the save, keeping the save it replaces as data.fr.bak. FILE is\n"
     "a kind as save list prints it (backup, repaired, unreadable, cloud, conflict) when only one\n"
     "copy is of that kind, a file's name as the list prints it (playerData.conflict-...), or a\n"
     "path. What the game would repair in the copy is repaired on the way and said.\n"},
};

// What a kept copy may be read in: the save's own form or the cloud's text. Larger files are
// shown as unreadable, never read whole.
constexpr std::size_t kMaxCopyBytes = progress::PlayerDataJson::kMaxTextBytes;

// What Parse fills in. The folders stay empty until given, which lets TakeFolder notice an option
// given twice and lets RunSaveTool work out the defaults.
struct Request {
    std::string command;
    std::string file;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> cloudDir;
    bool help = false;
};

// Stores the value of one folder option, refusing a null or empty value and a second use. The
// cloud folder is also checked for being usable as a folder; the data folder is not checked here.
// That check comes after the assignment, so on false the target may already be set and the request
// must be dropped.
bool TakeFolder(const std::string& name, const char* value,
                std::optional<std::filesystem::path>& into, std::string& error) {
    if (value == nullptr || *value == '\0') {
        error = name + " needs a folder";
        return false;
    }
    if (into) {
        error = name + " given twice";
        return false;
    }
    into = value;
    if (name == "--cloud-dir") {
        if (const std::string problem = app::FolderProblem(*into); !problem.empty()) {
            error = name + " needs a folder: " + problem;
            return false;
        }
    }
    return true;
}

// The letters d and c are just the codes getopt_long returns for the long options; the option
// string in Parse names h alone, so -d and -c are not accepted. The row of zeros ends the table.
constexpr option kOptions[] = {
    {"data-dir", required_argument, nullptr, 'd'},
    {"cloud-dir", required_argument, nullptr, 'c'},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// Reads the options first and collects the other words, then judges the words as a whole. On false
// the error is set and the request may be half filled, so it must not be used.
bool Parse(const std::vector<std::string>& args, Request& request, std::string& error) {
    // getopt_long keeps its place between calls and may reorder: a copy, read from the start.
    std::vector<std::string> copy{"save"};
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of the copy, which must not grow or change until
    // parsing is over. The null added after them ends the array as in a real argv and is not
    // counted in argc.
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copy.size());
    // Zero, not one, makes getopt_long start afresh, including its state inside a group of short
    // options. Its own messages are turned off because the caller prints the error.
    optind = 0;
    opterr = 0;
    std::vector<std::string> words;
    // "-": words come back in order among the options (as code 1), so the options may stand
    // before or after them; "--" ends the options.
    for (int code; (code = getopt_long(argc, argv.data(), "-:h", kOptions, nullptr)) != -1;) {
        if (code == 1) {
            words.emplace_back(optarg);
        } else if (code == 'h') {
            request.help = true;
        } else if (code == ':') {
            // The leading colon in the option string, after the dash, makes a missing value come
            // back as this code, with the option's letter in optopt.
            error = std::string(optopt == 'd' ? "--data-dir" : "--cloud-dir") + " needs a folder";
            return false;
        } else if (code == '?') {
            // The word just scanned stands one before optind; the range test keeps the lookup
            // inside the array.
            const char* word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            error = platform::OptionMistake(code, word, kOptions);
            return false;
        } else if (!TakeFolder(code == 'd' ? "--data-dir" : "--cloud-dir", optarg,
                               code == 'd' ? request.dataDir : request.cloudDir, error)) {
            return false;
        }
    }
    // What stands after a double dash is not handed out by the loop, so it is picked up here; a
    // file whose name starts with a dash can be given that way.
    for (int i = optind; i < argc; ++i) words.emplace_back(argv[i]);
    // Help without a command is accepted with the command left empty, which RunSaveTool answers
    // with the general text.
    if (words.empty()) {
        if (request.help) return true;
        error = "expected \"show\", \"list\", \"import FILE.json\" or \"restore FILE\"";
        return false;
    }
    request.command = words[0];
    const bool takesFile = request.command == "import" || request.command == "restore";
    const bool takesNone = request.command == "show" || request.command == "list";
    // Comes before the help test below, so asking for help on an unknown command is still a
    // mistake.
    if (!takesFile && !takesNone) {
        error = "unknown command \"" + request.command + "\"";
        return false;
    }
    // Asking how a command goes is no mistake, whatever else is there yet.
    if (request.help) return true;
    if (takesNone && words.size() != 1) {
        error = request.command + " takes no file";
        return false;
    }
    if (takesFile && words.size() != 2) {
        error = request.command +
                (request.command == "import" ? " takes one FILE.json" : " takes one FILE");
        return false;
    }
    // Refused rather than ignored, so that nobody believes show or import looked at the cloud
    // folder.
    if (request.cloudDir && request.command != "list" && request.command != "restore") {
        error = request.command + " does not use --cloud-dir";
        return false;
    }
    if (takesFile) request.file = words[1];
    return true;
}

// Reads the save's own form alone. The reason for a failure is dropped; SaveAsText and Encoded
// call the codec themselves because they report it.
std::optional<progress::PlayerData> ReadSave(const std::vector<std::uint8_t>& bytes) {
    progress::SaveFileCodec::Result decoded = progress::SaveFileCodec::Decode(bytes);
    if (decoded.status != progress::SaveFileCodec::Status::Ok) return std::nullopt;
    return std::move(decoded.record);
}

// A kept copy in either form: the save's (local copies) or the cloud's text (cloud copies).
std::optional<progress::PlayerData> ReadEitherForm(const std::vector<std::uint8_t>& bytes) {
    // The save's form is tried first, and the bytes are taken as text when the codec turns them
    // down. The result is empty when neither form fits.
    if (std::optional<progress::PlayerData> record = ReadSave(bytes)) return record;
    progress::PlayerDataJson::Result parsed =
        progress::PlayerDataJson::FromJson(std::string(bytes.begin(), bytes.end()));
    return std::move(parsed.record);
}

// Prints to the output stream after the whole text is ready, so a failure leaves that stream
// empty.
int Show(const std::filesystem::path& save, std::ostream& out, std::ostream& err) {
    std::string text, why;
    if (!app::SaveAsText(save, text, why)) {
        err << "leafhop save: " << why << "\n";
        return 1;
    }
    out << text << "\n";
    return 0;
}

// Puts a space before each name, so callers end their message with a colon: the names a and b give
// " a b".
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text;
}

// What the game checks a record against when it loads one.
progress::RecordLimits GameLimits() {
    // The scene content supplies the limits except for the highest energy, which is set here from
    // the game state's own constant. Import and restore must both use this, or they would judge
    // the same record differently.
    progress::RecordLimits limits = content::SavedRecordLimits();
    limits.maxEnergy = progress::MainManager::kFirstLaunchMaxEnergy;
    return limits;
}

// The save the game will read back, or why the game would throw this record away.
bool Encoded(const progress::PlayerData& record, std::vector<std::uint8_t>& bytes,
             std::string& why) {
    // Encodes the record and then decodes the result again, so a record the codec would turn down
    // is found before the old save is touched. The bytes are filled in even when the answer is
    // false and may be used only when it is true.
    bytes = progress::SaveFileCodec::Encode(record);
    if (bytes.size() > progress::SaveFileCodec::kMaxFileBytes) {
        why = "its save would be " + std::to_string(bytes.size()) + " bytes, larger than the " +
              std::to_string(progress::SaveFileCodec::kMaxFileBytes) + " the game reads";
        return false;
    }
    const progress::SaveFileCodec::Result back = progress::SaveFileCodec::Decode(bytes);
    if (back.status != progress::SaveFileCodec::Status::Ok) {
        why = "the game would not read it back: " + back.error;
        return false;
    }
    return true;
}

// A second name for the old save, renamed over the old backup: atomic, whatever the old save
// holds and however large it is. A file system without hard links (the browser's) gets a copy
// written atomically instead.
bool KeepAside(const std::filesystem::path& target, const std::filesystem::path& backup) {
    std::filesystem::path staged = backup;
    staged += ".new";
    std::error_code ec;
    // A staged name left by an interrupted call would make the link fail with EEXIST, which is not
    // among the errors that lead to the copy below. A failure to remove it, or its absence, is
    // passed over here.
    std::filesystem::remove(staged, ec);
    // The old save keeps its own name all the while, so there is no moment without a save. The
    // rename then swaps the backup in one step, and the earlier backup stays whole until then.
    if (::link(target.c_str(), staged.c_str()) == 0) {
        if (::rename(staged.c_str(), backup.c_str()) == 0) return true;
        std::filesystem::remove(staged, ec);
        return false;
    }
    // These errors mean that a link cannot be made here, through too many links, no support, or
    // two file systems, while a copy still may. Any other error gives up. It must be read before
    // another call can change errno.
    if (errno != EMLINK && errno != EPERM && errno != ENOSYS && errno != EXDEV) return false;
    // The limit is four times what the game reads, so an oversized old save can still be kept
    // aside; one beyond that is not copied and the replacement is refused.
    const storage::ReadResult old =
        storage::ReadFileLimited(target, progress::SaveFileCodec::kMaxFileBytes * 4);
    return old.status == storage::ReadStatus::Ok && storage::WriteFileAtomically(backup, old.bytes);
}

// Replaces the save with `bytes`, keeping the save it replaces as "data.fr.bak".
bool Replace(const std::filesystem::path& save, const std::vector<std::uint8_t>& bytes,
             std::ostream& err) {
    // Adds the message to ReplaceSave, which knows nothing of streams.
    std::string why;
    if (app::ReplaceSave(save, bytes, why)) return true;
    err << "leafhop save: " << why << "; the save is unchanged\n";
    return false;
}

// Takes the lock on the folder, or says why not. The caller must hold the returned object in a
// variable until the save is written; Import and Restore keep it to the end of the function.
std::optional<storage::FolderLock> Lock(const std::filesystem::path& folder, std::ostream& err) {
    std::string error;
    std::optional<storage::FolderLock> lock = storage::FolderLock::Take(folder, error);
    if (!lock) err << "leafhop save: " << error << "; the save is unchanged\n";
    return lock;
}

// Reads and checks the text before taking the lock, so a refused record never holds up another
// user of the folder. Nothing is written until CheckImport has accepted the record and produced
// the bytes.
int Import(const std::filesystem::path& json, const std::filesystem::path& folder,
           std::ostream& out, std::ostream& err) {
    const storage::ReadResult file =
        storage::ReadFileLimited(json, progress::PlayerDataJson::kMaxTextBytes);
    if (file.status != storage::ReadStatus::Ok) {
        err << "leafhop save: cannot read " << json.string() << ": " << file.error
            << "; the save is unchanged\n";
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!app::CheckImport(std::string(file.bytes.begin(), file.bytes.end()), bytes, why)) {
        err << "leafhop save: " << json.string() << " " << why << "; the save is unchanged\n";
        return 1;
    }
    const std::optional<storage::FolderLock> lock = Lock(folder, err);
    if (!lock) return 1;
    const std::filesystem::path save = folder / "data.fr";
    if (!Replace(save, bytes, err)) return 1;
    out << "leafhop save: wrote " << save.string() << "\n";
    return 0;
}

// A file found in one of the two folders, with the kind it is listed under, one of kKinds.
struct Copy {
    std::string kind;
    std::filesystem::path path;
};

// The kinds `save list` shows, which restore takes as names too.
constexpr const char* kKinds[] = {"save", "backup", "repaired", "unreadable", "cloud", "conflict"};

bool IsKind(const std::string& name) {
    return std::find(std::begin(kKinds), std::end(kKinds), name) != std::end(kKinds);
}

// Searching backwards from position 0 can match at the start alone, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The save and every copy kept of it, in a stable order: the save, its backup, what was kept
// aside locally, then the cloud copy and what was kept beside it.
std::vector<Copy> Copies(const std::filesystem::path& data, const std::filesystem::path& cloud) {
    std::vector<Copy> found;
    // Collects one folder's files by name: the main file goes straight into the result, the others
    // wait in a list of their own to be sorted and added after it. It runs once for each folder,
    // with that folder's base name.
    const auto gather = [&](const std::filesystem::path& folder, const std::string& base,
                            const std::string& mainKind) {
        std::vector<Copy> kept;
        std::error_code ec;
        // With an error code a missing folder gives an empty walk instead of an exception, so
        // having no cloud folder is no failure.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name == base) {
                found.push_back({mainKind, entry.path()});
            } else if (name == base + ".bak") {
                // The backup must match in full while the kinds below match by prefix, since more
                // may follow in their names. A staged data.fr.bak.new from KeepAside therefore
                // fits none of them and is not listed.
                kept.push_back({"backup", entry.path()});
            } else if (StartsWith(name, base + ".repaired")) {
                kept.push_back({"repaired", entry.path()});
            } else if (StartsWith(name, base + ".unreadable")) {
                kept.push_back({"unreadable", entry.path()});
            } else if (StartsWith(name, base + ".conflict-")) {
                kept.push_back({"conflict", entry.path()});
            }
        }
        // A directory is walked in no set order. Sorting by kind, then path, gives backup,
        // conflict, repaired, unreadable, the same on each run.
        std::sort(kept.begin(), kept.end(), [](const Copy& a, const Copy& b) {
            return a.kind != b.kind ? a.kind < b.kind : a.path < b.path;
        });
        found.insert(found.end(), kept.begin(), kept.end());
    };
    gather(data, "data.fr", "save");
    gather(cloud, progress::CloudSaving::kDefaultCloudKey, "cloud");
    return found;
}

// Turns seconds since 1970 into a date and time: 0 gives 1970-01-01 00:00 UTC. A time the calendar
// cannot hold leaves the question mark in place.
std::string UtcText(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char text[40] = "?";
    if (::gmtime_r(&t, &utc) != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

// Each copy gets a row even when it cannot be read, and the exit code is still 0; finding no copy
// at all is what returns 1.
int List(const std::filesystem::path& data, const std::filesystem::path& cloud, std::ostream& out,
         std::ostream& err) {
    const std::vector<Copy> copies = Copies(data, cloud);
    if (copies.empty()) {
        err << "leafhop save: no save and no kept copy in " << data.string() << " or "
            << cloud.string() << "\n";
        return 1;
    }
    // Holds the fixed columns. The paths are written straight to the stream, because they may be
    // longer than this buffer and would be cut.
    char line[160];
    // The column widths here must match those in the two row formats below, or the table goes out
    // of line.
    std::snprintf(line, sizeof line, "%-10s %10s %11s  %-20s  %s\n", "kind", "best", "coins",
                  "saved", "file");
    out << line;
    for (const Copy& copy : copies) {
        const storage::ReadResult file = storage::ReadFileLimited(copy.path, kMaxCopyBytes);
        std::optional<progress::PlayerData> record;
        if (file.status == storage::ReadStatus::Ok) record = ReadEitherForm(file.bytes);
        if (record) {
            std::snprintf(line, sizeof line, "%-10s %10d %11d  %-20s  ", copy.kind.c_str(),
                          record->bestScore, record->stars, UtcText(record->lastSaveTime).c_str());
        } else {
            // Nothing to read a time from but the file itself.
            struct stat info {};
            // The file's modification time stands in for the saved time, or a question mark when
            // the file has gone since the folder was read.
            const std::string when =
                ::stat(copy.path.c_str(), &info) == 0 ? UtcText(info.st_mtim.tv_sec) : "?";
            std::snprintf(line, sizeof line, "%-10s %10s %11s  %-20s  ", copy.kind.c_str(), "-",
                          "-", when.c_str());
        }
        out << line << copy.path.string() << (record ? "" : "  (unreadable)") << "\n";
    }
    return 0;
}

// Works out which file is meant, reads and repairs its record in memory, and hands the bytes to
// Replace under the lock. Each refusal before that says that the save is unchanged or is itself
// the file named.
int Restore(const std::string& name, const std::filesystem::path& data,
            const std::filesystem::path& cloud, std::ostream& out, std::ostream& err) {
    // A kind, as `save list` shows it, names its one copy; a bare file name, as the list shows
    // it, is looked for in the two folders.
    std::filesystem::path from = name;
    std::error_code ec;
    std::vector<std::filesystem::path> ofKind;
    for (const Copy& copy : Copies(data, cloud))
        if (copy.kind == name) ofKind.push_back(copy.path);
    // A kind wins over a file of the same name in the current folder; such a file can still be
    // given as ./backup. More than one copy of a kind is refused with their names, as picking one
    // would be a guess.
    if (IsKind(name)) {
        if (ofKind.empty()) {
            err << "leafhop save: there is no " << name << " copy in " << data.string() << " or "
                << cloud.string() << "; the save is unchanged\n";
            return 1;
        }
        if (ofKind.size() > 1) {
            err << "leafhop save: " << ofKind.size() << " copies are " << name << ", name one:";
            for (std::size_t i = 0; i < ofKind.size(); ++i)
                err << (i == 0 ? " " : ", ") << ofKind[i].filename().string();
            err << "; the save is unchanged\n";
            return 1;
        }
        from = ofKind.front();
    } else if (!std::filesystem::exists(from, ec) && from.filename() == from) {
        // Reached for a bare name that does not exist where the command was run; the save's folder
        // is tried before the cloud folder. When neither has it the name stays as given, and the
        // read below reports it.
        if (std::filesystem::exists(data / from, ec))
            from = data / from;
        else if (std::filesystem::exists(cloud / from, ec))
            from = cloud / from;
    }
    const std::filesystem::path save = data / "data.fr";
    // Compares the files themselves, not the spelling of the paths, so a link or a relative path
    // to the save is caught too. Going on would put the current save over the earlier backup. Both
    // must exist, since the comparison fails on a missing file.
    if (std::filesystem::exists(from, ec) && std::filesystem::exists(save, ec) &&
        std::filesystem::equivalent(from, save, ec)) {
        err << "leafhop save: " << from.string() << " is the save itself\n";
        return 1;
    }
    // The whole copy must be in memory before Replace runs: when it is data.fr.bak itself, keeping
    // the old save aside puts that save under the same name.
    const storage::ReadResult file = storage::ReadFileLimited(from, kMaxCopyBytes);
    if (file.status != storage::ReadStatus::Ok) {
        err << "leafhop save: cannot read " << from.string() << ": " << file.error
            << "; the save is unchanged\n";
        return 1;
    }
    std::optional<progress::PlayerData> record = ReadEitherForm(file.bytes);
    if (!record) {
        err << "leafhop save: " << from.string()
            << " holds no readable record; the save is unchanged\n";
        return 1;
    }
    // A kept copy is the player's own progress (often the original of a repaired save):
    // restored as the game would load it, with each repair said, while the copy stays as it is.
    const std::vector<progress::RecordRepair> repairs =
        progress::ValidateRecord(*record, GameLimits());
    std::vector<std::uint8_t> bytes;
    std::string why;
    // Encoding comes after the validation, so the bytes hold the repaired record. CheckImport does
    // it the other way round, because it refuses a record that needs repairs.
    if (!Encoded(*record, bytes, why)) {
        err << "leafhop save: " << from.string() << " is refused: " << why
            << "; the save is unchanged\n";
        return 1;
    }
    // Taken last, when nothing but the replacement itself can still fail.
    const std::optional<storage::FolderLock> lock = Lock(data, err);
    if (!lock) return 1;
    if (!Replace(save, bytes, err)) return 1;
    // The repairs are told once the save is written, so a failed restore does not claim them.
    if (!repairs.empty())
        out << "leafhop save: repaired on the way: " << progress::DescribeRepairs(repairs) << "\n";
    out << "leafhop save: restored " << from.string() << " to " << save.string()
        << "; the save it replaced is " << save.string() << ".bak\n";
    return 0;
}

}  // namespace

namespace app {

// Reads, decodes and turns the save into text, setting the text on success and the reason
// otherwise. A missing file, one that cannot be read and one that does not decode each get their
// own reason.
bool SaveAsText(const std::filesystem::path& save, std::string& text, std::string& why) {
    // Read only: a damaged save is reported, not moved aside as the game would.
    const storage::ReadResult file =
        storage::ReadFileLimited(save, progress::SaveFileCodec::kMaxFileBytes);
    if (file.status == storage::ReadStatus::NotFound) {
        why = "no save file at " + save.string();
        return false;
    }
    if (file.status != storage::ReadStatus::Ok) {
        why = "cannot read " + save.string() + ": " + file.error;
        return false;
    }
    const progress::SaveFileCodec::Result decoded = progress::SaveFileCodec::Decode(file.bytes);
    if (decoded.status != progress::SaveFileCodec::Status::Ok) {
        why = save.string() + " holds no readable record: " + decoded.error;
        return false;
    }
    text = progress::PlayerDataJson::ToJson(*decoded.record);
    return true;
}

// Decides whether a text may become the save and, if so, leaves the encoded save in bytes, which
// count for nothing when the answer is false. The reasons start with a verb because Import puts
// the file's name in front. The first check that fails is the one reported: a record with both
// unknown and missing members hears of the unknown ones.
bool CheckImport(const std::string& text, std::vector<std::uint8_t>& bytes, std::string& why) {
    // Import reads its file under this same limit; the test here covers a text handed in directly.
    if (text.size() > progress::PlayerDataJson::kMaxTextBytes) {
        why = "is not a saved record: it is " + std::to_string(text.size()) +
              " bytes, larger than the " + std::to_string(progress::PlayerDataJson::kMaxTextBytes) +
              " a saved record takes";
        return false;
    }
    progress::PlayerDataJson::Result parsed = progress::PlayerDataJson::FromJson(text);
    if (!parsed.record) {
        why = "is not a saved record: " + parsed.error;
        return false;
    }
    if (!parsed.unknownMembers.empty()) {
        why = "has members a saved record does not have:" + Joined(parsed.unknownMembers);
        return false;
    }
    if (!parsed.missingMembers.empty()) {
        why = "lacks members a saved record has:" + Joined(parsed.missingMembers);
        return false;
    }
    // A text written by hand is refused rather than changed: its author learns each field the
    // game would not take as it stands, and nothing is written that they did not write.
    std::string problem;
    // The record is encoded before it is validated, so the bytes hold it as it was written. If
    // validation then finds repairs, the problem is set and those bytes are not used.
    if (Encoded(*parsed.record, bytes, problem)) {
        const std::vector<progress::RecordRepair> repairs =
            progress::ValidateRecord(*parsed.record, GameLimits());
        if (!repairs.empty())
            problem = "the game would repair it: " + progress::DescribeRepairs(repairs);
    }
    if (!problem.empty()) {
        why = "is refused: " + problem;
        return false;
    }
    return true;
}

// Keeps the old save first and writes the new one after, so a failure to keep it stops the
// replacement. Taking the folder's lock is left to the caller.
bool ReplaceSave(const std::filesystem::path& save, const std::vector<std::uint8_t>& bytes,
                 std::string& why) {
    // Where the save is a symbolic link, the file behind it is what must be kept: on Linux a hard
    // link made from the link would name the link, not the data. The backup's name is still formed
    // from the path as given, so it lies beside the link.
    const std::filesystem::path target = storage::FollowLinks(save);
    std::filesystem::path backup = save;
    backup += ".bak";
    std::error_code ec;
    // Without an old save there is nothing to keep, and a backup already there is left alone.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)) &&
        !KeepAside(target, backup)) {
        why = "cannot keep " + save.string() + " as " + backup.string();
        return false;
    }
    return storage::WriteFileAtomically(save, bytes, &why);
}

}  // namespace app

int RunSaveTool(int argc, char** argv) {
    return RunSaveTool(argc, argv, std::cout, std::cerr);
}

// Drops the program's name and a leading "save", so it works whether or not the caller has removed
// that word. Mistakes in the arguments return 2 with the usage; the commands themselves return 0
// or 1.
int RunSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    if (!args.empty() && args[0] == "save") args.erase(args.begin());
    Request request;
    std::string error;
    if (!Parse(args, request, error)) {
        err << "leafhop save: " << error << "\n" << kUsage;
        return 2;
    }
    // Answered before the folders are settled, so help does not depend on a data folder being
    // there. An empty command matches no row and falls through to the general text.
    if (request.help) {
        for (const CommandHelp& help : kCommandHelp) {
            if (request.command == help.command) {
                out << help.text << "\n" << kFolders;
                return 0;
            }
        }
        out << kUsage << "\n"
            << kFolders
            << "\nleafhop save COMMAND --help tells what a command does; man 6 leafhop tells "
               "more.\n";
        return 0;
    }
    const std::filesystem::path data = request.dataDir ? *request.dataDir : storage::DataFolder();
    // The default follows the data folder, so --data-dir alone moves both: /tmp/a gives
    // /tmp/a/cloud.
    const std::filesystem::path cloud = request.cloudDir ? *request.cloudDir : data / "cloud";
    if (request.command == "show") return Show(data / "data.fr", out, err);
    if (request.command == "list") return List(data, cloud, out, err);
    if (request.command == "restore") return Restore(request.file, data, cloud, out, err);
    // Parse lets through four commands and three are handled above, so what remains is import. A
    // new command needs its own branch before this line.
    return Import(request.file, data, out, err);
}
