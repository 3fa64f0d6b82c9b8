#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// The answers an ad service owes, each to one listener, delivered in order from Poll once they
// are due (a number of polls from now, at least one: never from inside the asking call).
class AdMailbox {
  public:
    void Post(const void* listener, std::function<void()> call, std::uint64_t afterPolls = 1);
    // Runs what is due. An answer may post more; those wait for a later poll.
    void Deliver();
    void Forget(const void* listener);
    bool empty() const { return pending_.empty(); }

  private:
    struct Letter {
        const void* listener;
        std::function<void()> call;
        std::uint64_t due;
    };
    std::vector<Letter> pending_;
    std::vector<Letter> due_;
    std::uint64_t polls_ = 0;
};

}  // namespace platform
