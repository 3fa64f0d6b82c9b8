#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A piece of outside input as a message may quote it: cut to `maxBytes` (with "..." after)
// and with every byte that is not printable ASCII written as \xNN, so a 10 MB token or a
// binary file cannot flood or garble the terminal.
std::string Shown(std::string_view text, std::size_t maxBytes = 40);

}  // namespace platform
