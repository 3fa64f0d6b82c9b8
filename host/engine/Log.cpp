/*
 * Sends each log line either to an installed sink or to a spdlog logger that writes to stderr and,
 * once ConfigureLog has opened one, to a rotating file. The level functions all go through LogAt,
 * which counts the line, drops it without locking if LogWanted says no, and then delivers it under
 * the one mutex in LogState. ConfigureLog and SetLogSink swap the destinations under that same
 * mutex and then update the atomics that LogWanted reads. Lines logged before ConfigureLog still
 * reach stderr, from warning up.
 */
#include "host/engine/Log.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        // Error leaves the switch and shares the last return with any value outside the enum.
        case LogLevel::Error:
            break;
    }
    return spdlog::level::err;
}

// stderr, with "warning: " or "error: " before the line, and once, before the first warning or
// error it shows, where the whole log is.
class ConsoleSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    explicit ConsoleSink(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}

  protected:
    // Prints the bare payload and skips the spdlog formatter, so the time and level pattern of the
    // file does not appear on the console.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const char* prefix = "";
        if (msg.level >= spdlog::level::err)
            prefix = "error: ";
        else if (msg.level == spdlog::level::warn)
            prefix = "warning: ";
        // The flag belongs to this sink, and ConfigureLog makes a new sink, so the hint can appear
        // once more after each reconfiguration. With an empty path there is no file to point to
        // and no hint.
        if (msg.level >= spdlog::level::warn && !toldWhere_ && !logFile_.empty()) {
            toldWhere_ = true;
            std::fprintf(stderr, "leafhop: the whole log is in %s\n", logFile_.c_str());
        }
        // The payload is a view without a terminating null, so its length has to be passed.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(msg.payload.size()),
                     msg.payload.data());
    }
    void flush_() override { std::fflush(stderr); }

  private:
    std::filesystem::path logFile_;
    bool toldWhere_ = false;
};

struct LogState {
    // A platform worker (the analytics sink) may write a line too; every write holds this, so
    // the sinks themselves need no lock of their own.
    std::recursive_mutex lock;
    // Guarded by lock, as are logger and file; the atomics below can be read without it.
    LogSink sink;
    std::shared_ptr<spdlog::logger> logger;
    std::filesystem::path file;
    // The lowest level that the console or the file accepts, kept as an int so LogWanted can
    // compare it without the lock.
    std::atomic<int> lowest{static_cast<int>(LogLevel::Warning)};
    std::atomic<bool> sinkInstalled{false};
    std::atomic<std::uint64_t> written{0};
};

// Never destroyed: a static of another file may still write a line while the process ends.
LogState& State() {
    static LogState* state = new LogState;
    return *state;
}

std::shared_ptr<spdlog::logger> MakeLogger(std::vector<spdlog::sink_ptr> sinks) {
    auto logger = std::make_shared<spdlog::logger>("leafhop", sinks.begin(), sinks.end());
    // The logger itself lets everything through; the level of each sink decides what it keeps.
    logger->set_level(spdlog::level::trace);
    // Few lines, and each one may be the last before a crash.
    logger->flush_on(spdlog::level::debug);
    // spdlog calls this when a sink throws while writing. The static flag is shared by every
    // logger made here, so a full disk gives one warning per process, not one per line.
    logger->set_error_handler([](const std::string& message) {
        static bool told = false;
        if (told) return;
        told = true;
        std::fprintf(stderr, "warning: the log file cannot be written (%s)\n", message.c_str());
    });
    return logger;
}

// The caller must hold State().lock, because the first call creates the logger. That fallback has
// only a console at warning level, matching the initial value of lowest.
spdlog::logger& Logger() {
    LogState& s = State();
    if (!s.logger) {
        auto console = std::make_shared<ConsoleSink>(std::filesystem::path());
        console->set_level(ToSpdlog(LogLevel::Warning));
        s.logger = MakeLogger({console});
    }
    return *s.logger;
}

}  // namespace

void LogAt(LogLevel level, std::string_view line) {
    LogState& s = State();
    // Counted before the filter, so an info line that nothing shows still counts, while a debug
    // line never does.
    if (level >= LogLevel::Info) s.written.fetch_add(1, std::memory_order_relaxed);
    if (!LogWanted(level)) return;
    std::lock_guard guard(s.lock);
    // The sink runs with the lock held. The mutex is recursive, so a sink that logs a line itself
    // does not deadlock.
    if (s.sink) {
        s.sink(level, line);
        return;
    }
    // Passed as a string view, not as a format string, so braces in the line are printed as they
    // are.
    Logger().log(ToSpdlog(level), spdlog::string_view_t(line.data(), line.size()));
}

void LogDebug(std::string_view line) {
    LogAt(LogLevel::Debug, line);
}
void Log(std::string_view line) {
    LogAt(LogLevel::Info, line);
}
void LogWarning(std::string_view line) {
    LogAt(LogLevel::Warning, line);
}
void LogError(std::string_view line) {
    LogAt(LogLevel::Error, line);
}

bool LogWanted(LogLevel level) {
    const LogState& s = State();
    return s.sinkInstalled.load(std::memory_order_relaxed) ||
           static_cast<int>(level) >= s.lowest.load(std::memory_order_relaxed);
}

std::uint64_t LogLinesWritten() {
    return State().written.load(std::memory_order_relaxed);
}

bool ConfigureLog(const LogSettings& settings, std::string& error) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    std::vector<spdlog::sink_ptr> sinks;
    std::filesystem::path file;
    bool ok = true;
    LogLevel lowest = settings.console;
    if (!settings.folder.empty()) {
        const std::filesystem::path path = settings.folder / kLogFileName;
        try {
            // The error code only keeps this call from throwing; if the folder is unusable,
            // opening the file below throws and reports it.
            std::error_code ec;
            std::filesystem::create_directories(settings.folder, ec);
            auto rotating = std::make_shared<spdlog::sinks::rotating_file_sink_st>(
                path.string(), settings.maxFileBytes, settings.keptFiles);
            rotating->set_pattern("%Y-%m-%d %H:%M:%S.%e %-7l %v");
            rotating->set_level(ToSpdlog(settings.file));
            sinks.push_back(std::move(rotating));
            // Set only once the sink exists, so after a failure the path stays empty and lowest
            // stays at the console level.
            file = path;
            // With console at Warning (2) and file at Info (1) this gives 1: info lines pass
            // LogWanted and debug lines (0) stop there.
            lowest = std::min(lowest, settings.file);
        } catch (const std::exception& e) {
            error = "the log file " + path.string() + " cannot be opened (" + e.what() + ")";
            ok = false;
        }
    }
    // Takes a copy of the path, so it must come before file is moved into the state.
    auto console = std::make_shared<ConsoleSink>(file);
    console->set_level(ToSpdlog(settings.console));
    sinks.insert(sinks.begin(), std::move(console));
    if (s.logger) s.logger->flush();
    s.logger = MakeLogger(std::move(sinks));
    s.file = std::move(file);
    s.lowest.store(static_cast<int>(lowest), std::memory_order_relaxed);
    return ok;
}

std::filesystem::path LogFilePath() {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    return s.file;
}

LogSink SetLogSink(LogSink sink) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    LogSink old = std::move(s.sink);
    s.sink = std::move(sink);
    // An empty function counts as no sink, so passing one sends lines back to the logger.
    s.sinkInstalled.store(static_cast<bool>(s.sink), std::memory_order_relaxed);
    return old;
}

// The sink holds this, so the object must outlive its installation. Nested captures must end in
// reverse order, since each one puts back the sink it found.
LogCapture::LogCapture() {
    previous_ = SetLogSink([this](LogLevel level, std::string_view line) {
        // The start is taken before the text grows: after "ab" and "cde" the entries are (0, 2)
        // and (3, 3) in "ab\ncde\n".
        lines_.push_back({text_.size(), line.size(), level});
        text_.append(line);
        text_.push_back('\n');
    });
}
LogCapture::~LogCapture() {
    SetLogSink(std::move(previous_));
}

bool LogCapture::LevelOf(std::string_view needle, LogLevel& level) const {
    for (const Line& l : lines_) {
        // Searches each logged line on its own, so a needle cannot match across two of them as it
        // can in Contains.
        if (std::string_view(text_).substr(l.start, l.size).find(needle) !=
            std::string_view::npos) {
            level = l.level;
            return true;
        }
    }
    return false;
}

}  // namespace engine
