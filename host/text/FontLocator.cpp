/*
 * Picks the font file for labels from an ordered set of candidates, testing them with a
 * replaceable readability check. The fallback is worked out from the system match and the known
 * paths before the setting is looked at, and an empty result means nothing passed the check.
 */
#include "host/text/FontLocator.h"

#include <array>
#include <fstream>

#include "host/engine/Log.h"

namespace text {

std::span<const std::string_view> KnownFontPaths() {
    static constexpr std::array<std::string_view, 5> paths = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    };
    return paths;
}

std::string ChooseFont(const FontSources& sources) {
    auto readable = sources.readable ? sources.readable : [](const std::string& path) {
        return static_cast<bool>(std::ifstream(path, std::ios::binary));
    };
    std::string chosen;
    if (!sources.systemMatch.empty() && readable(sources.systemMatch)) {
        chosen = sources.systemMatch;
    } else {
        for (std::string_view p : sources.known) {
            if (readable(std::string(p))) {
                chosen = p;
                break;
            }
        }
    }
    // Coming after the search lets the warning name the file used in place of an unreadable
    // setting; a readable setting returns without a log line.
    if (!sources.setting.empty()) {
        if (readable(sources.setting)) return sources.setting;
        engine::LogWarning("Font not found: " + sources.setting + "; using " +
                           (chosen.empty() ? std::string("no font") : chosen));
    } else if (chosen.empty()) {
        engine::LogWarning("No font found; labels are not drawn");
    }
    return chosen;
}

}  // namespace text
