#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// The player's language, kept in the settings file rather than in the saved record (whose
// format other copies of the game read). A missing file is a first start; a
// malformed one is one log line and counts as none.
std::optional<std::string> LoadLanguage();
// False, with one log line, when the file cannot be written; the choice holds for this start.
bool SaveLanguage(std::string_view code);

// The language to start in: the remembered one when it is among `ours`, else the first of the
// system's preferred languages that is, else English.
std::string StartLanguage(std::span<const std::string> ours);

}  // namespace ui
