#pragma once

#include <string>

namespace text {

// The file the system's font matcher gives for a bold sans, or empty.
std::string SystemFontMatch();

// The font labels use: `setting` (or the LEAFHOP_FONT environment variable), else the system
// match, else a known Debian path; see ChooseFont.
std::string FindLabelFont(const std::string& setting);

}  // namespace text
