#pragma once

#include <cstddef>
#include <future>

namespace engine {

// Whether this target may start threads of its own. A browser page built without shared
// memory cannot: the work the desktop hands to workers (pictures, music, analytics, the font
// lookup) then runs on the calling thread, with the same result. Tests can switch it off to
// run those paths as the browser does.
bool ThreadsAvailable();
void SetThreadsAvailable(bool available);

// How many of `wanted` helper threads to start: all of them, or none without threads.
std::size_t HelperThreads(std::size_t wanted);

// Runs `work` on a thread of its own where there are threads, else at once on this one; the
// future holds its result either way.
template <typename Work>
auto RunAside(Work&& work) -> std::future<decltype(work())> {
    if (ThreadsAvailable()) return std::async(std::launch::async, std::forward<Work>(work));
    std::promise<decltype(work())> done;
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        done.set_value();
    } else {
        done.set_value(work());
    }
    return done.get_future();
}

}  // namespace engine
