/*
 * Turns JSON text into dialog packs and puts a line's text on a label. LoadDialogPacks lists a
 * folder and hands its JSON files to LoadDialogPack, which reads the text and passes it to
 * ReadDialogPack for parsing and checking. Problems inside a pack are gathered into one string and
 * logged together, while a file that cannot be read or is no pack gives null and is left off the
 * list.
 */
#include "ui/DialogPack.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/engine/Log.h"
#include "host/storage/ContentFile.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"

namespace ui {

namespace {

// Joins problems with "; " so that a pack with several of them still makes a single log line.
void NotePackProblem(std::string& problems, const std::string& what) {
    if (!problems.empty()) problems += "; ";
    problems += what;
}

// A string field of a line: absent keeps the default, anything but a string is a problem.
void ReadLineText(const nlohmann::json& line, const char* field, std::string& out,
                  std::string& problems, size_t index) {
    auto it = line.find(field);
    // An absent field is not a problem: out keeps the value DialogItem gave it.
    if (it == line.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        NotePackProblem(problems,
                        "line " + std::to_string(index) + ": '" + field + "' is not a string");
}

}  // namespace

std::shared_ptr<const DialogPack> ReadDialogPack(std::string_view text, std::string_view source) {
    // With exceptions turned off, broken JSON comes back as a discarded value, which the check
    // below catches along with a wrong top-level kind.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    const auto name = j.is_object() ? j.find("name") : j.end();
    if (j.is_discarded() || !j.is_object() || name == j.end() || !name->is_string()) {
        engine::LogError("content: " + std::string(source) +
                         ": not a dialog pack (an object with a \"name\"); left out");
        return nullptr;
    }
    auto pack = std::make_shared<DialogPack>();
    pack->name = name->get<std::string>();
    std::string problems;
    const auto lines = j.find("dialogs");
    if (lines == j.end() || !lines->is_array()) {
        // The pack is still returned, with no lines; DialogManager::ShowDialog refuses to open
        // such a pack.
        NotePackProblem(problems, "'dialogs' is not a list");
    } else {
        for (size_t i = 0; i < lines->size(); ++i) {
            const nlohmann::json& line = (*lines)[i];
            if (!line.is_object()) {
                NotePackProblem(problems, "line " + std::to_string(i) + " is not an object");
                continue;
            }
            DialogItem item;
            ReadLineText(line, "characterName", item.characterName, problems, i);
            ReadLineText(line, "character", item.character, problems, i);
            ReadLineText(line, "dialogWindow", item.dialogWindow, problems, i);
            ReadLineText(line, "text", item.text, problems, i);
            if (auto input = line.find("inputType"); input != line.end()) {
                if (!input->is_string() ||
                    !ParseInputType(input->get<std::string>(), item.inputType))
                    NotePackProblem(problems, "line " + std::to_string(i) +
                                                  ": 'inputType' is not one of None, SwipeLeft, "
                                                  "SwipeRight, SwipeUp, SwipeDown, Tap");
            }
            if (item.text.empty()) {
                NotePackProblem(problems, "line " + std::to_string(i) + " has no text; left out");
                continue;
            }
            pack->dialogs.push_back(std::move(item));
        }
    }
    if (!problems.empty()) engine::LogError("content: " + std::string(source) + ": " + problems);
    return pack;
}

std::shared_ptr<const DialogPack> LoadDialogPack(const std::string& path) {
    const storage::TextRead file = storage::ReadTextFile(path, storage::kDataFileLimit);
    if (!file.ok()) {
        engine::LogError("content: " + path + ": cannot be read (" + file.why + ")");
        return nullptr;
    }
    return ReadDialogPack(file.text, path);
}

std::vector<std::shared_ptr<const DialogPack>> LoadDialogPacks(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // When the folder cannot be opened the iterator starts at its end, so the loop is skipped and
    // the result is an empty list. The extension match is exact: "a.JSON" is not taken.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    if (ec) engine::LogError("content: " + folder + ": cannot be listed (" + ec.message() + ")");
    // Directory order is unspecified. Sorting makes it stable, which matters because DialogManager
    // keeps the first of two packs that share a name.
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<const DialogPack>> packs;
    for (const std::string& file : files)
        if (auto pack = LoadDialogPack(file)) packs.push_back(std::move(pack));
    return packs;
}

void ShowLine(uikit::Label& label, std::string_view text) {
    if (auto* binding = label.object().GetComponent<text::LocalizationBinding>())
        binding->SetEntry(text);
    else
        label.SetText(text);
}

}  // namespace ui
