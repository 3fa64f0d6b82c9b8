/*
 * Reduces a bot's run reports to nearest-rank percentiles and prints them as Markdown tables.
 * Table has Of pick the runs and work out the figures, then adds the bot's own placement and death
 * counters, which do not pass through Of's filter. Nothing is kept between calls.
 */
#include "run/DifficultyReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace run {
namespace {

// `format` must take exactly one double; text beyond 31 characters is cut.
std::string Format(const char* format, double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

std::string Row(const char* name, const double (&v)[DifficultyReport::kPercentiles + 1],
                const char* format) {
    std::string line = "| " + std::string(name);
    for (double x : v) line += " | " + Format(format, x);
    return line + " |\n";
}

// A dash stands for a share of nothing, which also avoids dividing by zero.
std::string Share(uint64_t part, uint64_t whole) {
    return whole == 0 ? "-" : Format("%.0f %%", 100.0 * double(part) / double(whole));
}

}  // namespace

double NearestRank(std::vector<double> values, double percent) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Ten values at 25 % give ceil(2.5) = 3, the third smallest. The clamp keeps 0 % on the first
    // value, so the index below stays in range.
    const double rank = std::ceil(percent / 100.0 * double(values.size()));
    const size_t k = static_cast<size_t>(std::clamp(rank, 1.0, double(values.size())));
    return values[k - 1];
}

DifficultyReport DifficultyReport::Of(const std::vector<AutoplayBot::RunReport>& played) {
    DifficultyReport r;
    std::vector<double> scores, seconds;
    long resurrections = 0;
    for (const auto& run : played) {
        if (!run.ended || run.tutorial) continue;
        scores.push_back(run.score);
        seconds.push_back(run.seconds);
        resurrections += run.resurrections;
        if (run.score >= 100) ++r.reached100;
    }
    r.runs = scores.size();
    // Scores and times are ranked separately, so one column need not describe a single run.
    for (int i = 0; i < kPercentiles; ++i) {
        r.score[i] = NearestRank(scores, kAt[i]);
        r.seconds[i] = NearestRank(seconds, kAt[i]);
    }
    // The extra last slot is the maximum: at 100 % the rank equals the number of values.
    r.score[kPercentiles] = NearestRank(scores, 100);
    r.seconds[kPercentiles] = NearestRank(seconds, 100);
    r.resurrectionsPerRun = r.runs ? double(resurrections) / double(r.runs) : 0.0;
    return r;
}

std::string DifficultyReport::Table(const AutoplayBot& bot) {
    const DifficultyReport r = Of(bot.runs());
    std::string t = "difficulty over " + std::to_string(r.runs) +
                    " runs played to their end (the tutorial's left out)\n";
    t += "| | p10 | p25 | median | p75 | p90 | max |\n|---|---|---|---|---|---|---|\n";
    t += Row("score", r.score, "%.0f");
    t += Row("run, s", r.seconds, "%.1f");
    t += "reached score 100: " + std::to_string(r.reached100) + " (" + Share(r.reached100, r.runs) +
         "); resurrection count a run (an ad's counts two): " +
         Format("%.2f", r.resurrectionsPerRun) + "\n";
    const auto& placed = bot.placed();
    t += "| placed at score | 0-5 | 6-15 | 16+ |\n|---|---|---|---|\n| hazards a phase";
    for (const auto& p : placed)
        t += " | " + (p.phases ? Format("%.2f", double(p.hazards) / double(p.phases)) : "-");
    t += " |\n| moving or leaping";
    for (const auto& p : placed) t += " | " + Share(p.moving, p.hazards);
    t += " |\n| seconds a phase";
    for (const auto& p : placed)
        t += " | " + (p.phases ? Format("%.2f", p.seconds / double(p.phases)) : "-");
    t += " |\n| deaths a 100 phases";
    // Three deaths in 150 phases print as 2.0.
    for (const auto& p : placed)
        t += " | " + (p.phases ? Format("%.1f", 100.0 * double(p.deaths) / double(p.phases)) : "-");
    t += " |\n";
    int deaths = 0;
    for (const auto& [name, n] : bot.deathsBy()) deaths += n;
    std::vector<std::pair<int, std::string>> by;
    // Counts are negated so that an ascending sort puts the commonest killer first: 5 and 2 become
    // -5 and -2. Equal counts fall in name order, and the sign is turned back for printing.
    for (const auto& [name, n] : bot.deathsBy()) by.emplace_back(-n, name);
    std::sort(by.begin(), by.end());
    t += "deaths (" + std::to_string(deaths) + ") by:";
    for (const auto& [n, name] : by) t += " " + name + " " + Share(uint64_t(-n), uint64_t(deaths));
    return t + "\n";
}

}  // namespace run
