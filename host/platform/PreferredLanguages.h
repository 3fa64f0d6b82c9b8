#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The languages the player's system asks for, best first, as lower-case language codes
// ("ru", "de"). The desktop build installs SDL's answer; without a source the list is empty.
std::vector<std::string> PreferredLanguages();
void SetPreferredLanguagesSource(std::function<std::vector<std::string>()> source);

// The desktop source: SDL's preferred locales (LANGUAGE, LC_ALL, LANG on Linux).
void InstallSdlPreferredLanguages();

}  // namespace platform
