/*
 * One process-wide atomic flag, held at false in builds without threads, decides whether callers
 * get their helpers.
 */
#include "host/engine/Threads.h"

#include <atomic>

namespace engine {

namespace {

#ifdef LEAFHOP_NO_THREADS
std::atomic<bool> available{false};
#else
std::atomic<bool> available{true};
#endif

}  // namespace

bool ThreadsAvailable() {
    // Relaxed order is enough because the flag publishes no other data.
    return available.load(std::memory_order_relaxed);
}

void SetThreadsAvailable(bool on) {
#ifdef LEAFHOP_NO_THREADS
    on = false;  // there is nothing to start them with
#endif
    available.store(on, std::memory_order_relaxed);
}

std::size_t HelperThreads(std::size_t wanted) {
    return ThreadsAvailable() ? wanted : 0;
}

}  // namespace engine
