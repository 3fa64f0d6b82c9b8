#include "host/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
// A platform worker (the analytics sink) may write a line too.
std::recursive_mutex& WriteLock() {
    static std::recursive_mutex lock;
    return lock;
}
void Write(std::string_view line, bool isError) {
    std::lock_guard guard(WriteLock());
    if (Sink()) {
        Sink()(line, isError);
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(line.size()),
                 line.data());
}
}  // namespace

void Log(std::string_view line) {
    Write(line, false);
}
void LogError(std::string_view line) {
    Write(line, true);
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard guard(WriteLock());
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

LogCapture::LogCapture() {
    previous_ = SetLogSink([this](std::string_view line, bool) {
        text_.append(line);
        text_.push_back('\n');
    });
}
LogCapture::~LogCapture() {
    SetLogSink(std::move(previous_));
}

}  // namespace engine
