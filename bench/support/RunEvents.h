#pragma once
// The events of a run that are not steady play, for benchmarks that count what a steady frame
// costs: a save (a goal or quest reached, a purchase) and a completed quest's notice. A frame in
// which the count moved is counted apart.

#include <cstdint>

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "shop/QuestNotificationManager.h"

namespace bench {

inline std::uint64_t RunEvents(engine::Engine& e) {
    std::uint64_t n = 0;
    if (auto* main = e.Find<progress::MainManager>()) n += main->savesMade();
    if (auto* notices = e.Find<shop::QuestNotificationManager>()) n += notices->quests.size();
    return n;
}

}  // namespace bench
