/*
 * Passes the question on to a replaceable source kept in a function-local static, which exists
 * from its first use, so a source can be installed even during static initialisation.
 */
#include "host/platform/PreferredLanguages.h"

#include <utility>

namespace platform {

namespace {

std::function<std::vector<std::string>()>& LanguagesSource() {
    static std::function<std::vector<std::string>()> source;
    return source;
}

}  // namespace

std::vector<std::string> PreferredLanguages() {
    // Tested first, because calling an empty std::function throws.
    return LanguagesSource() ? LanguagesSource()() : std::vector<std::string>{};
}

void SetPreferredLanguagesSource(std::function<std::vector<std::string>()> source) {
    LanguagesSource() = std::move(source);
}

}  // namespace platform
