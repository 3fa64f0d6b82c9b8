/*
 * Reads the goal chain from JSON text, checking each entry before it joins the list. LoadGoals
 * fetches the file and hands its text to ReadGoals, which runs GoalProblem on each entry and keeps
 * those without a problem, in file order. Failures are logged and shorten or empty the chain;
 * malformed JSON does not throw.
 */
#include "progress/Goal.h"

#include <nlohmann/json.hpp>

#include "host/engine/Log.h"
#include "host/storage/ContentFile.h"

namespace progress {

namespace {

// The whole number under `key`, or false when it is missing or not a 32-bit integer.
bool GoalInt(const nlohmann::json& entry, const char* key, std::int32_t& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return false;
    // Read in 64 bits so that a value such as 3000000000 is refused by the range check instead of
    // being cut to a wrong number.
    const auto v = it->get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool GoalText(const nlohmann::json& entry, const char* key, std::string& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) return false;
    out = it->get<std::string>();
    return true;
}

// Fills `g` and returns the first problem found, or an empty string when the entry is good. After
// a problem `g` may be half filled, so the caller must drop it.
std::string GoalProblem(const nlohmann::json& e, Goal& g) {
    if (!e.is_object()) return "not an object";
    if (!GoalText(e, "goalName", g.goalName)) return "no 'goalName' key";
    if (!GoalInt(e, "id", g.id)) return "no whole 'id'";
    if (!GoalInt(e, "starsToComplete", g.starsToComplete) || g.starsToComplete < 1)
        return "'starsToComplete' is not a count above 0";
    if (!GoalInt(e, "diamondsReward", g.diamondsReward) || g.diamondsReward < 0)
        return "'diamondsReward' is not 0 or more";
    if (!GoalText(e, "skin", g.skin)) return "no 'skin'";
    return {};
}

}  // namespace

std::vector<Goal> ReadGoals(std::string_view text, std::string_view source) {
    std::vector<Goal> goals;
    const std::string where = "content: " + std::string(source) + ": ";
    // The last two arguments turn exceptions off, so bad text gives a discarded value, and let the
    // file hold comments.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    auto list = j.is_object() ? j.find("goals") : j.end();
    // The order matters: `list` may be looked into only after the end test has passed.
    if (j.is_discarded() || !j.is_object() || list == j.end() || !list->is_array()) {
        engine::LogError(where + "no 'goals' list; the goal chain is empty");
        return goals;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        Goal g;
        std::string problem = GoalProblem((*list)[i], g);
        if (!problem.empty()) {
            // The number is the entry's place in the file, from 0, counting those left out, so it
            // can differ from the index in the finished chain.
            engine::LogError(where + "goal " + std::to_string(i) + ": " + problem + "; left out");
            continue;
        }
        goals.push_back(std::move(g));
    }
    return goals;
}

std::vector<Goal> LoadGoals(const std::string& path) {
    const storage::TextRead file = storage::ReadTextFile(path, storage::kDataFileLimit);
    if (!file.ok()) {
        engine::LogError("content: " + path + ": cannot be read (" + file.why +
                         "); the goal chain is empty");
        return {};
    }
    return ReadGoals(file.text, path);
}

}  // namespace progress
