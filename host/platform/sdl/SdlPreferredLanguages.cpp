/*
 * Registers a source that asks SDL for the preferred locales and returns their lower-cased
 * language codes in SDL's order.
 */
#include <SDL.h>

#include <cctype>

#include "host/platform/PreferredLanguages.h"

namespace platform {

void InstallSdlPreferredLanguages() {
    SetPreferredLanguagesSource([] {
        std::vector<std::string> codes;
        SDL_Locale* locales = SDL_GetPreferredLocales();
        if (locales == nullptr) return codes;
        // The array ends at a null language; regions are dropped, so en_US and en_GB both give
        // "en".
        for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
            std::string code = l->language;
            for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            codes.push_back(std::move(code));
        }
        SDL_free(locales);
        return codes;
    });
}

}  // namespace platform
