/*
 * Asks fontconfig for a bold sans file and passes it, with the setting, to ChooseFont, which
 * decides. The matcher is asked even when a setting is given, so ChooseFont has both at hand.
 */
#include "host/text/sdl/SystemFont.h"

#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#define LEAFHOP_FONT_MATCHER 1
#endif

#include <cstdlib>

#include "host/text/FontLocator.h"

namespace text {

std::string SystemFontMatch() {
#ifndef LEAFHOP_FONT_MATCHER
    return {};  // no matcher (a browser page): the known paths, which the page bundles, decide
#else
    if (!FcInit()) return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (pattern) {
        // FcFontMatch expects a pattern that has been through both substitutions: the
        // configuration's rules, then defaults for what is still unset.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
                // The string belongs to `match`, so it is copied before that pattern is destroyed.
                file = reinterpret_cast<const char*>(path);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Nothing else asks fontconfig anything; give its caches back.
    FcFini();
    return file;
#endif
}

std::string FindLabelFont(const std::string& setting) {
    FontSources sources;
    sources.setting = setting;
    if (sources.setting.empty()) {
        if (const char* env = std::getenv(kFontEnvironment)) sources.setting = env;
    }
    sources.systemMatch = SystemFontMatch();
    return ChooseFont(sources);
}

}  // namespace text
