/*
 * Formats each event straight into its ring slot and drains the slots to an appended file, on a
 * worker thread or, without threads, on the caller's through Pump and Flush. head_ and tail_ only
 * grow, a slot's index being the count modulo kSlots, and their release stores hand a slot over
 * and back without a lock. While a worker runs, mutex_ guards stop_, check_ and flushedUpTo_, and
 * the file's fields are the worker's alone. SetFolder therefore stops the writer, changes folder_
 * and only then starts again.
 */
#include "host/platform/AnalyticsSink.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "host/engine/Log.h"
#include "host/engine/Threads.h"

namespace platform {
namespace {

// Appends to a fixed buffer; remembers when it ran out of room.
struct LineWriter {
    char* out;
    std::size_t capacity;
    std::size_t length = 0;
    // Stays set once a piece did not fit. Shorter pieces after it may still be written, so the
    // text counts only if this is false at the end.
    bool overflow = false;

    void Put(char c) {
        if (length < capacity)
            out[length++] = c;
        else
            overflow = true;
    }
    void Raw(std::string_view s) {
        // length never passes capacity, so the subtraction cannot wrap. A piece goes in whole or
        // not at all.
        if (s.size() > capacity - length) {
            overflow = true;
            return;
        }
        std::memcpy(out + length, s.data(), s.size());
        length += s.size();
    }
    // A JSON string, quoted and escaped; plain runs are copied whole.
    void Quoted(std::string_view s) {
        static constexpr char kHex[] = "0123456789abcdef";
        Put('"');
        std::size_t run = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c != '"' && c != '\\' && c >= 0x20) continue;
            // Copies the plain run before this character, then starts the next run after it: for
            // a"b that is a, then \" and, after the loop, b. Bytes from 0x80 up count as plain, so
            // UTF-8 passes through unchanged.
            Raw(s.substr(run, i - run));
            run = i + 1;
            if (c == '"' || c == '\\') {
                Put('\\');
                Put(static_cast<char>(c));
            } else {
                Raw("\\u00");
                Put(kHex[c >> 4]);
                Put(kHex[c & 0xf]);
            }
        }
        Raw(s.substr(run));
        Put('"');
    }
};

std::int64_t SystemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The ring is over 256 KiB (256 slots of 1024 bytes and a length), so it lives on the heap and not
// inside the object.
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
    // A relative XDG_STATE_HOME is ignored, as if it were unset.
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
    // The worker reads folder_ without a lock, so it must have ended before the path changes; what
    // is queued still goes to the old folder.
    Stop();
    folder_ = std::move(folder);
    if (folder_) Start();
}

void AnalyticsSink::Start() {
    stop_ = false;
    openFailed_ = false;
    inline_ = !engine::ThreadsAvailable();
    if (!inline_) worker_ = std::thread([this] { Work(); });
}

void AnalyticsSink::Stop() {
    if (inline_) {
        WriteQueued();
        inline_ = false;
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
        return;
    }
    if (!worker_.joinable()) return;
    {
        // Set under the lock, so the worker cannot test its wait condition and fall asleep between
        // the change and the wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The worker drains the ring before it ends. Only after the join may this thread touch file_.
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
    if (inline_) {
        std::string error;
        if (OpenFile(error))
            done(Status::Available, "");
        else
            done(Status::Unavailable, error);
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
    // The acquire pairs with the release in WriteQueued: a slot counted as free has been fully
    // read. With head 300 and tail 44 all 256 slots are taken.
    if (head - tail_.load(std::memory_order_acquire) >= kSlots) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    Slot& slot = (*ring_)[head % kSlots];
    LineWriter w{slot.text.data(), slot.text.size()};

    const std::int64_t millis = clock_ ? clock_() : SystemMillis();
    const std::int64_t second = millis / 1000;
    if (second != stampSecond_) {
        // The date and time to the second change once a second: formatted then, not per event.
        const auto seconds = static_cast<std::time_t>(second);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        std::snprintf(stamp_.data(), stamp_.size(), "%04d-%02d-%02dT%02d:%02d:%02d.",
                      utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
                      utc.tm_sec);
        stampSecond_ = second;
    }
    const int ms = static_cast<int>(millis % 1000);
    // Three digits with leading zeros: 7 ms gives 007. There is no terminator, hence the explicit
    // length of 4 below.
    const char fraction[4] = {static_cast<char>('0' + ms / 100),
                              static_cast<char>('0' + ms / 10 % 10),
                              static_cast<char>('0' + ms % 10), 'Z'};
    w.Raw("{\"time\":\"");
    w.Raw(std::string_view(stamp_.data()));
    w.Raw(std::string_view(fraction, 4));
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
    // head_ has not moved, so the cut line is never seen by the writer and the next event reuses
    // its slot.
    if (w.overflow) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    slot.length = w.length;
    // Publishes the slot: its text and length must be complete before this store.
    head_.store(head + 1, std::memory_order_release);
    // Waking the worker is a system call: the game does it only when the ring is filling up;
    // otherwise the worker comes by itself within kWorkerPeriod.
    if (head + 1 - tail_.load(std::memory_order_relaxed) == kSlots / 2) wake_.notify_one();
    return true;
}

bool AnalyticsSink::Pump() {
    if (!inline_) return false;
    const std::uint64_t before = written_.load(std::memory_order_relaxed);
    WriteQueued();
    return written_.load(std::memory_order_relaxed) != before;
}

void AnalyticsSink::Flush() {
    if (inline_) {
        WriteQueued();
        return;
    }
    if (!worker_.joinable()) return;
    // Events queued after this point are not waited for. Dropped ones still count as done, since
    // tail_ moves past them too.
    const std::uint64_t target = head_.load(std::memory_order_acquire);
    std::unique_lock lock(mutex_);
    wake_.notify_all();
    flushed_.wait(lock, [&] { return flushedUpTo_ >= target || stop_; });
}

bool AnalyticsSink::OpenFile(std::string& error) {
    if (file_ != nullptr) return true;
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, the open below fails and reports
    // it.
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
    // An empty file is never rotated, so a line longer than the limit is still written. With a
    // limit of 100, a file of 90 bytes and a line of 20 rotate first.
    if (file_ != nullptr && fileBytes_ > 0 && fileBytes_ + slot.length > rotateBytes_) {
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

std::uint64_t AnalyticsSink::WriteQueued() {
    const std::uint64_t head = head_.load(std::memory_order_acquire);
    std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    // Returning here means no file is created until there is an event to write.
    if (tail == head) return tail;
    std::string error;
    // openFailed_ keeps a failed open from being tried and logged again for each batch; Start
    // clears it. The loop still runs, so the events are counted as dropped and their slots freed.
    if (file_ == nullptr && !openFailed_ && !OpenFile(error)) {
        openFailed_ = true;
        engine::LogError("analytics: " + error + "; events are dropped");
    }
    for (; tail != head; ++tail) {
        WriteLine((*ring_)[tail % kSlots]);
        // Moved on after each line, not after the batch, so LogEvent gets room as soon as
        // possible.
        tail_.store(tail + 1, std::memory_order_release);
    }
    if (file_ != nullptr) std::fflush(file_);
    return tail;
}

void AnalyticsSink::Work() {
    for (;;) {
        std::function<void(Status, std::string_view)> check;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            // Bounded: the game rarely wakes the worker, and a wake-up may be missed.
            wake_.wait_for(lock, kWorkerPeriod, [&] {
                return stop_ || check_ ||
                       tail_.load(std::memory_order_relaxed) !=
                           head_.load(std::memory_order_acquire);
            });
            // Taken out under the lock but called without it, so a callback that asks again does
            // not deadlock.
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
        const std::uint64_t tail = WriteQueued();
        {
            // Reported only after WriteQueued has flushed the file, which is what Flush relies on.
            std::lock_guard lock(mutex_);
            flushedUpTo_ = tail;
        }
        flushed_.notify_all();
        // Goes round again if events came in after the drain, so none is left in the ring when the
        // worker ends.
        if (stopping && tail_.load() == head_.load()) return;
    }
}

}  // namespace platform
