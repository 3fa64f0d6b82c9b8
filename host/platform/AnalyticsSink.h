#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

// Analytics events as JSON lines, one object per event:
//   {"time":"2026-12-24T06:00:00.123Z","event":"end_game","parameters":{"score":"12",...}}
// in `analytics.jsonl` of a folder (by default $XDG_STATE_HOME/leafhop). The file is rotated to
// `analytics.1.jsonl` when it would pass kRotateBytes, so the two never hold more than about
// twice that.
//
// LogEvent is for one thread (the game's): it formats the line into a slot of a fixed ring and
// returns; a worker thread writes the ring to the file. Nothing is allocated and nothing waits
// on the disk in LogEvent; when the ring is full the event is dropped and counted.
class AnalyticsSink {
  public:
    struct Param {
        std::string_view name;
        std::string_view value;
    };
    enum class Status { Available, Disabled, Unavailable };

    static constexpr std::size_t kRotateBytes = std::size_t{1} << 20;
    static constexpr std::size_t kSlots = 256;
    static constexpr std::size_t kSlotBytes = 1024;
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.1.jsonl";
    // How often the worker looks for events when nobody wakes it.
    static constexpr std::chrono::milliseconds kWorkerPeriod{50};

    AnalyticsSink();
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // The process's sink. Off until the command line gives it a folder.
    static AnalyticsSink& Shared();
    // $XDG_STATE_HOME/leafhop, else ~/.local/state/leafhop.
    static std::filesystem::path DefaultFolder();
    static std::string_view Name(Status status);

    // nullopt: off (events are dropped at once). Writes what is queued before it moves.
    void SetFolder(std::optional<std::filesystem::path> folder);
    bool enabled() const { return folder_.has_value(); }
    std::optional<std::filesystem::path> folder() const { return folder_; }
    // Epoch milliseconds for the lines' time; empty: the system clock.
    void SetClock(std::function<std::int64_t()> epochMillis) { clock_ = std::move(epochMillis); }

    // Can the file be opened? Answered on the worker thread (at once, on the caller's, when
    // off) with the status and a detail.
    void CheckDependencies(std::function<void(Status, std::string_view detail)> done);

    // Queues one event. False when it was dropped (off, ring full, or the line too long).
    bool LogEvent(std::string_view name, std::span<const Param> params);
    // Waits until everything queued so far is in the file.
    void Flush();
    // Without threads (a browser page) nothing writes by itself: the page's frame calls this
    // to write what is queued. True when it wrote a line; always false with a worker.
    bool Pump();
    // The size at which the file is rotated (kRotateBytes unless set): what the two files hold
    // at most, about twice that. Set before the folder.
    void SetRotateBytes(std::size_t bytes) { rotateBytes_ = bytes > 0 ? bytes : kRotateBytes; }

    std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }
    std::uint64_t written() const { return written_.load(std::memory_order_relaxed); }

  private:
    struct Slot {
        std::array<char, kSlotBytes> text;
        std::size_t length = 0;
    };

    void Start();
    void Stop();
    void Work();
    bool OpenFile(std::string& error);
    void WriteLine(const Slot& slot);
    // Writes the ring to the file; the next slot to read.
    std::uint64_t WriteQueued();

    std::optional<std::filesystem::path> folder_;
    std::function<std::int64_t()> clock_;
    std::size_t rotateBytes_ = kRotateBytes;
    bool inline_ = false;  // no worker: Pump writes
    // The lines' time to the second, formatted once a second.
    std::array<char, 80> stamp_{};
    std::int64_t stampSecond_ = -1;
    std::unique_ptr<std::array<Slot, kSlots>> ring_;
    std::atomic<std::uint64_t> head_{0};  // next slot the game writes
    std::atomic<std::uint64_t> tail_{0};  // next slot the worker reads
    std::atomic<std::uint64_t> dropped_{0};
    std::atomic<std::uint64_t> written_{0};

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    bool stop_ = false;
    std::uint64_t flushedUpTo_ = 0;
    std::function<void(Status, std::string_view)> check_;

    // The worker's own.
    std::FILE* file_ = nullptr;
    std::size_t fileBytes_ = 0;
    bool openFailed_ = false;
};

}  // namespace platform
