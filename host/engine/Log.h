#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// One free-form line to the game's log. Lines go to stderr unless a sink is installed
// (tests capture them; the desktop build may add a file).
void Log(std::string_view line);
void LogError(std::string_view line);

using LogSink = std::function<void(std::string_view line, bool isError)>;
// Replaces the sink; returns the previous one so a scope can restore it.
LogSink SetLogSink(LogSink sink);

// Captures every line while alive; for tests that check a message was written.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return text_; }
    bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }

  private:
    std::string text_;
    LogSink previous_;
};

}  // namespace engine
