/*
 * Hands each line to one process-wide sink, or prints it to stderr while that sink is empty.
 */
#include "host/log/Log.h"

#include <cstdio>
#include <utility>

namespace logging {
namespace {

Sink& CurrentSink() {
    static Sink sink;
    return sink;
}

}  // namespace

void Write(std::string_view line) {
    if (auto& sink = CurrentSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

Sink SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

Capture::Capture() {
    // The installed lambda holds this, so nested captures must end in reverse order of creation,
    // or a destroyed one would be put back.
    previous = SetSink([this](std::string_view line) { lines.emplace_back(line); });
}

Capture::~Capture() {
    SetSink(std::move(previous));
}

int Capture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines) {
        if (l.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace logging
