#pragma once

#include <string>
#include <string_view>

namespace content {

// What the first frame of a start depends on besides the window: the scene it opens, the
// language it opens in, the content it draws (each file's path, size and time of change) and
// the program that draws it. A start with the same key draws the same first frame.
std::string LaunchKey(std::string_view firstScene);

}  // namespace content
