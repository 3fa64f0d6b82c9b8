#pragma once

#include <string>
#include <string_view>

namespace storage {

bool IsValidUtf8(std::string_view text);
// Replaces each ill-formed sequence with U+FFFD, as the reference runtime's decoder does.
std::string SanitizeUtf8(std::string_view text);

}  // namespace storage
