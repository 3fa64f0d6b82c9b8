#pragma once

#include <string>

namespace content {

// The folder the game reads its content from (art, sounds, panels, data, locales, ads). The
// source tree's content folder unless the program found an installed one at start.
const std::string& ContentFolder();
void SetContentFolder(std::string folder);

}  // namespace content
