#pragma once

#include <string>
#include <vector>

#include "run/AutoplayBot.h"

namespace run {

// How long runs last and how far they get, over the runs a bot played to their end (the
// tutorial's left out): the figures a difficulty curve is tuned by.
struct DifficultyReport {
    static constexpr int kPercentiles = 5;
    // 10, 25, 50, 75 and 90 % by the nearest rank, then the largest.
    static constexpr double kAt[kPercentiles] = {10, 25, 50, 75, 90};

    size_t runs = 0;
    double score[kPercentiles + 1] = {};
    double seconds[kPercentiles + 1] = {};
    size_t reached100 = 0;
    double resurrectionsPerRun = 0.0;

    static DifficultyReport Of(const std::vector<AutoplayBot::RunReport>& played);
    // The table, what the fills placed at each stage and what the deaths were by.
    static std::string Table(const AutoplayBot& bot);
};

// The smallest value with at least `percent` % of them at or below it; 0 for none.
double NearestRank(std::vector<double> values, double percent);

}  // namespace run
