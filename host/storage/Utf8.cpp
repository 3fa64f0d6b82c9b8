#include "host/storage/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace storage {

namespace {

// Length of the well-formed sequence at text[i], or 0 when it is ill-formed. On failure,
// `consumed` is the length of the maximal ill-formed prefix (at least 1).
std::size_t SequenceAt(std::string_view text, std::size_t i, std::size_t& consumed) {
    const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t b0 = at(i);
    consumed = 1;
    if (b0 < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t lo = 0x80;
    std::uint8_t hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // E0 and F0 raise the lower bound of the second byte to shut out overlong forms: E0 80 80
        // fails, E0 A0 80 passes.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return 0;
        const std::uint8_t b = at(i + k);
        const std::uint8_t low = (k == 1) ? lo : 0x80;
        const std::uint8_t high = (k == 1) ? hi : 0xBF;
        if (b < low || b > high) return 0;
        // Only accepted bytes count: for E2 82 41 this ends at 2, so the repair writes one
        // replacement and keeps the 41 as a letter.
        consumed = k + 1;
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    // Names and keys are plain ASCII: eight bytes at a time while no byte has its top bit.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < text.size() && static_cast<std::uint8_t>(text[i]) < 0x80) ++i;
    while (i < text.size()) {
        std::size_t consumed = 0;
        const std::size_t length = SequenceAt(text, i, consumed);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t consumed = 0;
        const std::size_t length = SequenceAt(text, i, consumed);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            i += consumed;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace storage
