#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/DialogItem.h"

namespace uikit {
class Label;
}

namespace ui {

// A named conversation, its lines in the order shown. Packs come with the content as JSON:
//
//   {"name": "intro",
//    "dialogs": [{"characterName": "Princess", "character": "portrait_princess",
//                 "inputType": "Tap", "dialogWindow": "panel_wide", "text": "greet_1"}, ...]}
struct DialogPack {
    std::string name;
    std::vector<DialogItem> dialogs;
};

// Reads one pack; `source` names it in the log. A damaged line is reported and left out (a
// line with no text says nothing), a damaged field keeps its default; null, with one log line,
// when the text is not a pack at all.
std::shared_ptr<const DialogPack> ReadDialogPack(std::string_view text, std::string_view source);
std::shared_ptr<const DialogPack> LoadDialogPack(const std::string& path);
// Every *.json pack of `folder`, by file name; the unreadable ones are logged and skipped.
std::vector<std::shared_ptr<const DialogPack>> LoadDialogPacks(const std::string& folder);

// Shows a line's locale key in `label`: through the label's localization binding when it has
// one (so the line follows a change of language), else as it stands.
void ShowLine(uikit::Label& label, std::string_view text);

}  // namespace ui
