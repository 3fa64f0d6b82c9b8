/*
 * Spreads the indices of a batch over helper threads and the caller. Run sets the job under the
 * lock and raises `batch`; a helper wakes when that differs from the number it last saw, and both
 * sides then take indices from `next` in Drain. There is one set of job fields and no queue, so
 * only one Run may be active at a time.
 */
#include "host/render/sdl/RasterWorkers.h"

namespace render {

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) t.join();
}

void RasterWorkers::Drain() {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) job(context, i);
}

void RasterWorkers::Work() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        wake.wait(hold, [&] { return stopping || batch != seen; });
        if (stopping) return;
        seen = batch;
        ++taken;
        ++busy;
        hold.unlock();
        Drain();
        hold.lock();
        // `busy` alone is not enough: with 3 helpers, one that finishes before the others wake
        // leaves busy at 0 but taken at 1.
        if (--busy == 0 && taken == threads.size()) finished.notify_all();
    }
}

void RasterWorkers::Run(std::size_t n, Job j, void* c, void (*alongside)(void*),
                        void* alongsideContext) {
    if (n == 0) return;
    if (threads.empty() && wanted > 0) {
        threads.reserve(wanted);
        std::lock_guard<std::mutex> hold(lock);
        for (std::size_t i = 0; i < wanted; ++i) threads.emplace_back([this] { Work(); });
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        job = j;
        context = c;
        count = n;
        next.store(0);
        taken = 0;
        busy = 0;
        ++batch;
    }
    wake.notify_all();
    if (alongside) alongside(alongsideContext);
    Drain();
    // Every helper takes every batch, so none is left reading this one's job once we return.
    std::unique_lock<std::mutex> hold(lock);
    finished.wait(hold, [&] { return taken == threads.size() && busy == 0; });
}

}  // namespace render
