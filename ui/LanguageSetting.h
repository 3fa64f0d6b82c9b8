#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Assists.h"

namespace ui {

// The player's language, kept in the settings file rather than in the saved record (whose
// format other copies of the game read). A missing file is a first start; a
// malformed one is one log line and counts as none.
std::optional<std::string> LoadLanguage();
// False, with one log line, when the file cannot be written; the choice holds for this start.
bool SaveLanguage(std::string_view code);

// The accessibility choices, kept in the same file. A missing entry is its default (for reduced
// motion, the system's preference where there is one); an entry of the wrong kind is one log
// line and its default; the other entries still count.
core::Assists LoadAssists();
// False, with one log line, when the file cannot be written; the choice holds for this start.
bool SaveAssists(const core::Assists& assists);
// The system's motion preference changed while the game runs: the calmer screen follows it,
// unless the settings file holds the player's own choice.
void FollowSystemMotion();

// The language to start in: the remembered one when it is among `ours`, else the first of the
// system's preferred languages that is, else English.
std::string StartLanguage(std::span<const std::string> ours);

}  // namespace ui
