/*
 * Finds the font file for labels. FindLabelFont collects the setting, or the environment variable
 * when that is empty, adds fontconfig's match and leaves the choice to ChooseFont.
 */
#include "host/text/sdl/SystemFont.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "host/text/FontLocator.h"

namespace text {

std::string SystemFontMatch() {
    if (!FcInit()) return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (pattern) {
        // Fontconfig expects both substitutions before a match.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
                // The path belongs to the match, so it is copied before the pattern is destroyed.
                file = reinterpret_cast<const char*>(path);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Nothing else asks fontconfig anything; give its caches back.
    FcFini();
    return file;
}

std::string FindLabelFont(const std::string& setting) {
    FontSources sources;
    sources.setting = setting;
    if (sources.setting.empty()) {
        if (const char* env = std::getenv(kFontEnvironment)) sources.setting = env;
    }
    // Looked up even when a setting is given.
    sources.systemMatch = SystemFontMatch();
    return ChooseFont(sources);
}

}  // namespace text
