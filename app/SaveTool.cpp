#include "app/SaveTool.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host/storage/AtomicFile.h"
#include "host/storage/DataFolder.h"
#include "progress/PlayerDataJson.h"
#include "progress/SaveFileCodec.h"

namespace {

constexpr const char* kUsage =
    "usage: leafhop save show [--data-dir DIR]\n"
    "       leafhop save import FILE.json [--data-dir DIR]\n";

struct Request {
    std::string command;
    std::string file;
    std::optional<std::filesystem::path> dataDir;
};

bool Parse(const std::vector<std::string>& args, Request& request, std::string& error) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "--data-dir needs a folder";
                return false;
            }
            if (request.dataDir) {
                error = "--data-dir given twice";
                return false;
            }
            request.dataDir = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            error = "unknown option " + args[i];
            return false;
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty()) {
        error = "expected \"show\" or \"import FILE.json\"";
        return false;
    }
    request.command = words[0];
    if (request.command == "show" && words.size() == 1) return true;
    if (request.command == "import" && words.size() == 2) {
        request.file = words[1];
        return true;
    }
    if (request.command == "show" || request.command == "import") {
        error = request.command == "show" ? "show takes no file" : "import takes one FILE.json";
    } else {
        error = "unknown command \"" + request.command + "\"";
    }
    return false;
}

int Show(const std::filesystem::path& save, std::ostream& out, std::ostream& err) {
    // Read only: a damaged save is reported, not moved aside as the game would.
    const storage::ReadResult file =
        storage::ReadFileLimited(save, progress::SaveFileCodec::kMaxFileBytes);
    if (file.status == storage::ReadStatus::NotFound) {
        err << "leafhop save: no save file at " << save.string() << "\n";
        return 1;
    }
    if (file.status != storage::ReadStatus::Ok) {
        err << "leafhop save: cannot read " << save.string() << ": " << file.error << "\n";
        return 1;
    }
    const progress::SaveFileCodec::Result decoded = progress::SaveFileCodec::Decode(file.bytes);
    if (decoded.status != progress::SaveFileCodec::Status::Ok) {
        err << "leafhop save: " << save.string() << " holds no readable record: " << decoded.error
            << "\n";
        return 1;
    }
    out << progress::PlayerDataJson::ToJson(*decoded.record) << "\n";
    return 0;
}

int Import(const std::filesystem::path& json, const std::filesystem::path& save, std::ostream& out,
           std::ostream& err) {
    const storage::ReadResult file =
        storage::ReadFileLimited(json, progress::PlayerDataJson::kMaxTextBytes);
    if (file.status != storage::ReadStatus::Ok) {
        err << "leafhop save: cannot read " << json.string() << ": " << file.error
            << "; the save is unchanged\n";
        return 1;
    }
    const progress::PlayerDataJson::Result parsed =
        progress::PlayerDataJson::FromJson(std::string(file.bytes.begin(), file.bytes.end()));
    if (!parsed.record) {
        err << "leafhop save: " << json.string() << " is not a saved record: " << parsed.error
            << "; the save is unchanged\n";
        return 1;
    }
    if (!parsed.unknownMembers.empty()) {
        err << "leafhop save: " << json.string() << " has members a saved record does not have:";
        for (const std::string& name : parsed.unknownMembers) err << " " << name;
        err << "; the save is unchanged\n";
        return 1;
    }
    const std::vector<std::uint8_t> bytes = progress::SaveFileCodec::Encode(*parsed.record);
    std::string error;
    if (!storage::WriteFileAtomically(save, bytes, &error)) {
        err << "leafhop save: " << error << "; the save is unchanged\n";
        return 1;
    }
    out << "leafhop save: wrote " << save.string() << "\n";
    return 0;
}

}  // namespace

int RunSaveTool(int argc, char** argv) {
    return RunSaveTool(argc, argv, std::cout, std::cerr);
}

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
    const std::filesystem::path save =
        (request.dataDir ? *request.dataDir : storage::DataFolder()) / "data.fr";
    if (request.command == "show") return Show(save, out, err);
    return Import(request.file, save, out, err);
}
