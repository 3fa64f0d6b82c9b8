/*
 * Counts the lines of a captured log, all of them or those holding a fragment.
 */
#pragma once

#include <string>
#include <string_view>

#include "host/engine/Log.h"

namespace testsupport {

// Lines written while the capture lived.
inline int LineCount(const engine::LogCapture& log) {
    int n = 0;
    // Counts newlines, so an unfinished last line is left out.
    for (char c : log.text()) n += c == '\n';
    return n;
}

// Lines containing the fragment.
inline int LinesWith(const engine::LogCapture& log, std::string_view fragment) {
    int n = 0;
    std::string_view text = log.text();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        n += line.find(fragment) != std::string_view::npos;
        // A last line without a newline has been searched by now, and nothing follows it.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return n;
}

}  // namespace testsupport
