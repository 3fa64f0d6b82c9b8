/*
 * Turns game events into a name with text parameters for the shared sink. The analytics functions
 * fix each event's name and keys, and all go through LogAnalyticsEvent, which drops the event
 * while an AnalyticsMute lives.
 */
#include "services/Analytics.h"

#include <array>
#include <charconv>

#include "host/platform/AnalyticsSink.h"

namespace services {

AnalyticsParameter::AnalyticsParameter(std::string_view name, std::int64_t value)
    : name_(name), isNumber_(true) {
    // The longest 64-bit value takes 20 characters, so 24 always suffice. to_chars adds no
    // terminator, hence length_: 150 gives 3.
    const auto result = std::to_chars(digits_, digits_ + sizeof digits_, value);
    length_ = static_cast<unsigned>(result.ptr - digits_);
}

namespace {
// A count, not a flag, so with two mutes alive, ending one keeps events dropped.
int mutes = 0;
}  // namespace

AnalyticsMute::AnalyticsMute() {
    ++mutes;
}
AnalyticsMute::~AnalyticsMute() {
    --mutes;
}

void LogAnalyticsEvent(std::string_view name, std::initializer_list<AnalyticsParameter> params) {
    if (mutes > 0) return;
    constexpr std::size_t kMostParameters = 16;
    std::array<platform::AnalyticsSink::Param, kMostParameters> list;
    std::size_t n = 0;
    for (const AnalyticsParameter& p : params) {
        // Parameters past the sixteenth are left out; the event is still sent.
        if (n == kMostParameters) break;
        // A number's view points into p itself, which outlives the LogEvent call.
        list[n++] = {p.name(), p.value()};
    }
    platform::AnalyticsSink::Shared().LogEvent(name, std::span(list.data(), n));
}

namespace analytics {

void EndGame(std::int32_t score, std::int32_t bestScore) {
    LogAnalyticsEvent("end_game", {{"score", score}, {"bestScore", bestScore}});
}

void QuestCompleted(std::int32_t lvl, std::string_view time, std::string_view type) {
    LogAnalyticsEvent("quest_completed", {{"lvl", lvl}, {"time", time}, {"type", type}});
}

void AllQuestsCompleted(std::int32_t lvl, std::string_view time) {
    LogAnalyticsEvent("all_quests_completed", {{"lvl", lvl}, {"time", time}});
}

void MapPurchase(std::int32_t coins, std::int32_t bestScore) {
    LogAnalyticsEvent("map_purchase", {{"coins", coins}, {"best_score", bestScore}});
}

void SkinPurchase(std::int32_t coins, std::string_view skin) {
    LogAnalyticsEvent("skin_purchase", {{"coins", coins}, {"skin", skin}});
}

void ReplayWatched(std::int32_t score) {
    LogAnalyticsEvent("replay_watched", {{"score", score}});
}

}  // namespace analytics
}  // namespace services
