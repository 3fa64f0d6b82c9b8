#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace render {

// A few threads kept for rasterizing a frame's new pictures side by side. Started on first use
// and then kept: making threads for every batch cost a clone and an allocation each, in the
// middle of a run.
class RasterWorkers {
  public:
    using Job = void (*)(void* context, std::size_t index);

    explicit RasterWorkers(std::size_t helpers) : wanted(helpers) {}
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // Runs job(context, i) for every i below count, on the helpers and the calling thread;
    // returns once all are done and every helper has let go of the batch. `alongside` (when
    // given) runs on the calling thread first, while the helpers start on the batch.
    void Run(std::size_t count, Job job, void* context, void (*alongside)(void*) = nullptr,
             void* alongsideContext = nullptr);

    std::size_t Helpers() const { return threads.size(); }

  private:
    void Work();
    void Drain();

    std::size_t wanted;
    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable wake, finished;
    std::uint64_t batch = 0;
    std::size_t taken = 0;  // helpers that picked up the current batch
    std::size_t busy = 0;   // of those, still working on it
    bool stopping = false;
    Job job = nullptr;
    void* context = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
};

}  // namespace render
