#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

// One link of the goal chain: so many stars in one run free an animal, which pays diamonds.
struct Goal {
    std::string goalName;  // locale key
    std::int32_t id = 0;
    std::int32_t starsToComplete = 1;
    std::int32_t diamondsReward = 0;
    std::string skin;  // the animal freed and shown for the goal
};

// Reads the chain. Each bad entry is left out with one log line naming `source`; a file that is
// no chain at all gives an empty one (the chain is then finished from the start).
std::vector<Goal> ReadGoals(std::string_view text, std::string_view source);
std::vector<Goal> LoadGoals(const std::string& path);

}  // namespace progress
