#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace text {

// Debian's font packages, best first: the bold sans reads well on small phone screens.
std::span<const std::string_view> KnownFontPaths();

// The environment variable that overrides the font file when no setting is given.
inline constexpr const char* kFontEnvironment = "LEAFHOP_FONT";

struct FontSources {
    std::string setting;      // a font file chosen by the player or the command line
    std::string systemMatch;  // what the system's font matcher found, if anything
    std::span<const std::string_view> known = KnownFontPaths();
    std::function<bool(const std::string&)> readable;  // default: the file opens
};

// The font file labels use: the setting if readable, else the system match, else the first
// known path that exists. A setting that cannot be used, or no font at all, is one log line.
// Empty when no font exists anywhere (labels are then not drawn).
std::string ChooseFont(const FontSources& sources);

}  // namespace text
