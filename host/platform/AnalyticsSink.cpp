#include "host/platform/AnalyticsSink.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "host/engine/Log.h"

namespace platform {
namespace {

// Appends to a fixed buffer; remembers when it ran out of room.
struct LineWriter {
    char* out;
    std::size_t capacity;
    std::size_t length = 0;
    bool overflow = false;

    void Put(char c) {
        if (length < capacity)
            out[length++] = c;
        else
            overflow = true;
    }
    void Raw(std::string_view s) {
        for (char c : s) Put(c);
    }
    // A JSON string, quoted and escaped.
    void Quoted(std::string_view s) {
        static constexpr char kHex[] = "0123456789abcdef";
        Put('"');
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                Put('\\');
                Put(ch);
            } else if (c < 0x20) {
                Raw("\\u00");
                Put(kHex[c >> 4]);
                Put(kHex[c & 0xf]);
            } else {
                Put(ch);
            }
        }
        Put('"');
    }
};

std::int64_t SystemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

AnalyticsSink::AnalyticsSink() : ring_(std::make_unique<std::array<Slot, kSlots>>()) {}

AnalyticsSink::~AnalyticsSink() {
    Stop();
}

AnalyticsSink& AnalyticsSink::Shared() {
    static AnalyticsSink sink;
    return sink;
}

std::filesystem::path AnalyticsSink::DefaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "leafhop";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr && home[0] != '\0' ? home : ".") / ".local" /
           "state" / "leafhop";
}

std::string_view AnalyticsSink::Name(Status status) {
    switch (status) {
        case Status::Available:
            return "Available";
        case Status::Disabled:
            return "Disabled";
        case Status::Unavailable:
            break;
    }
    return "Unavailable";
}

void AnalyticsSink::SetFolder(std::optional<std::filesystem::path> folder) {
    Stop();
    folder_ = std::move(folder);
    if (folder_) Start();
}

void AnalyticsSink::Start() {
    stop_ = false;
    openFailed_ = false;
    worker_ = std::thread([this] { Work(); });
}

void AnalyticsSink::Stop() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

void AnalyticsSink::CheckDependencies(std::function<void(Status, std::string_view)> done) {
    if (!done) return;
    if (!folder_) {
        done(Status::Disabled, "analytics are switched off");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        check_ = std::move(done);
    }
    wake_.notify_all();
}

bool AnalyticsSink::LogEvent(std::string_view name, std::span<const Param> params) {
    if (!folder_) return false;
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= kSlots) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    Slot& slot = (*ring_)[head % kSlots];
    LineWriter w{slot.text.data(), slot.text.size()};

    const std::int64_t millis = clock_ ? clock_() : SystemMillis();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    const int n = std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                                utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
    w.Raw("{\"time\":\"");
    w.Raw(std::string_view(stamp, n > 0 ? static_cast<std::size_t>(n) : 0));
    w.Raw("\",\"event\":");
    w.Quoted(name);
    w.Raw(",\"parameters\":{");
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) w.Put(',');
        w.Quoted(params[i].name);
        w.Put(':');
        w.Quoted(params[i].value);
    }
    w.Raw("}}\n");
    if (w.overflow) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    slot.length = w.length;
    head_.store(head + 1, std::memory_order_release);
    wake_.notify_one();
    return true;
}

void AnalyticsSink::Flush() {
    if (!worker_.joinable()) return;
    const std::uint64_t target = head_.load(std::memory_order_acquire);
    std::unique_lock lock(mutex_);
    wake_.notify_all();
    flushed_.wait(lock, [&] { return flushedUpTo_ >= target || stop_; });
}

bool AnalyticsSink::OpenFile(std::string& error) {
    if (file_ != nullptr) return true;
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    const std::filesystem::path path = *folder_ / kFileName;
    file_ = std::fopen(path.c_str(), "ab");
    if (file_ == nullptr) {
        error = "cannot open " + path.string();
        return false;
    }
    std::fseek(file_, 0, SEEK_END);
    const long at = std::ftell(file_);
    fileBytes_ = at > 0 ? static_cast<std::size_t>(at) : 0;
    return true;
}

void AnalyticsSink::WriteLine(const Slot& slot) {
    if (file_ != nullptr && fileBytes_ > 0 && fileBytes_ + slot.length > kRotateBytes) {
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ec;
        std::filesystem::rename(*folder_ / kFileName, *folder_ / kOldFileName, ec);
        if (ec) engine::LogError("analytics: cannot rotate the events file: " + ec.message());
        std::string error;
        if (!OpenFile(error)) {
            openFailed_ = true;
            engine::LogError("analytics: " + error + "; events are dropped");
        }
    }
    if (file_ == nullptr) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    std::fwrite(slot.text.data(), 1, slot.length, file_);
    fileBytes_ += slot.length;
    written_.fetch_add(1, std::memory_order_relaxed);
}

void AnalyticsSink::Work() {
    for (;;) {
        std::function<void(Status, std::string_view)> check;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            // The game does not wait for the worker to be asleep before it notifies, so the wait
            // is bounded: a missed wake-up costs at most this long.
            wake_.wait_for(lock, std::chrono::milliseconds(100), [&] {
                return stop_ || check_ ||
                       tail_.load(std::memory_order_relaxed) !=
                           head_.load(std::memory_order_acquire);
            });
            check = std::move(check_);
            check_ = nullptr;
            stopping = stop_;
        }
        std::string error;
        if (check) {
            if (OpenFile(error))
                check(Status::Available, "");
            else
                check(Status::Unavailable, error);
        }
        const std::uint64_t head = head_.load(std::memory_order_acquire);
        std::uint64_t tail = tail_.load(std::memory_order_relaxed);
        if (tail != head) {
            if (file_ == nullptr && !openFailed_ && !OpenFile(error)) {
                openFailed_ = true;
                engine::LogError("analytics: " + error + "; events are dropped");
            }
            for (; tail != head; ++tail) {
                WriteLine((*ring_)[tail % kSlots]);
                tail_.store(tail + 1, std::memory_order_release);
            }
            if (file_ != nullptr) std::fflush(file_);
        }
        {
            std::lock_guard lock(mutex_);
            flushedUpTo_ = tail;
        }
        flushed_.notify_all();
        if (stopping && tail_.load() == head_.load()) return;
    }
}

}  // namespace platform
