#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

// One free-form line to the game's log, at a level. The console shows warnings and errors (see
// LogSettings); the log file keeps everything from info up.
void LogDebug(std::string_view line);
void Log(std::string_view line);  // info
void LogWarning(std::string_view line);
void LogError(std::string_view line);
void LogAt(LogLevel level, std::string_view line);

// Whether a line of this level reaches anything: a caller skips building a long line (a whole
// record at debug level) that nobody reads.
bool LogWanted(LogLevel level);

// Lines from info up written since the process started, wherever they went.
std::uint64_t LogLinesWritten();

struct LogSettings {
    // stderr shows lines from this level up.
    LogLevel console = LogLevel::Warning;
    // The log file keeps lines from this level up.
    LogLevel file = LogLevel::Info;
    // Where leafhop.log goes; empty: no file.
    std::filesystem::path folder;
    // A file that would grow past this is renamed leafhop.1.log (the older ones move up one)
    // and a new one begins, so the log never holds more than (keptFiles + 1) * maxFileBytes.
    std::size_t maxFileBytes = std::size_t{1} << 20;
    std::size_t keptFiles = 2;
};

// Sets where lines go from now on. False, with `error` saying why, when the file cannot be
// opened: the console then still shows its lines.
bool ConfigureLog(const LogSettings& settings, std::string& error);
// The log file of the last ConfigureLog; empty when there is none.
std::filesystem::path LogFilePath();
inline constexpr const char* kLogFileName = "leafhop.log";

// Receives every line, of every level, instead of the console and the file while installed.
using LogSink = std::function<void(LogLevel level, std::string_view line)>;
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
    // The level of the first line that contains `needle`; false when none does.
    bool LevelOf(std::string_view needle, LogLevel& level) const;

  private:
    struct Line {
        std::size_t start = 0;
        std::size_t size = 0;
        LogLevel level = LogLevel::Info;
    };
    std::string text_;
    std::vector<Line> lines_;
    LogSink previous_;
};

}  // namespace engine
