/*
 * Escapes input byte by byte, so `maxBytes` counts input and not output: 40 unprintable bytes
 * followed by more give 163 characters.
 */
#include "host/platform/ShownText.h"

namespace platform {

std::string Shown(std::string_view text, std::size_t maxBytes) {
    static const char* hex = "0123456789abcdef";
    std::string shown;
    const std::size_t kept = text.size() < maxBytes ? text.size() : maxBytes;
    for (std::size_t i = 0; i < kept; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped as well, so input that literally spells \x41 cannot pass for an
        // escaped byte.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            shown.push_back(static_cast<char>(c));
        } else {
            shown += "\\x";
            shown.push_back(hex[c >> 4]);
            shown.push_back(hex[c & 0xF]);
        }
    }
    if (kept < text.size()) shown += "...";
    return shown;
}

}  // namespace platform
