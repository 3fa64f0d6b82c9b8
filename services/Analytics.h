#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace services {

// One named string parameter of an analytics event. Whole numbers are sent as plain decimal
// text, formatted in place (no heap).
class AnalyticsParameter {
  public:
    AnalyticsParameter(std::string_view name, std::string_view value) : name_(name), text_(value) {}
    AnalyticsParameter(std::string_view name, const char* value) : name_(name), text_(value) {}
    AnalyticsParameter(std::string_view name, std::int64_t value);

    std::string_view name() const { return name_; }
    std::string_view value() const {
        return isNumber_ ? std::string_view(digits_, length_) : text_;
    }

  private:
    std::string_view name_;
    std::string_view text_;
    char digits_[24] = {};
    unsigned length_ = 0;
    bool isNumber_ = false;
};

// Logs an event by name to the analytics service. Does not wait for the service's start-up
// check: before it, or without the service, the event is simply dropped.
void LogAnalyticsEvent(std::string_view name, std::initializer_list<AnalyticsParameter> params);

// While one lives, events are dropped: a replay plays a run again whose events were sent when
// it was played.
class AnalyticsMute {
  public:
    AnalyticsMute();
    ~AnalyticsMute();
    AnalyticsMute(const AnalyticsMute&) = delete;
    AnalyticsMute& operator=(const AnalyticsMute&) = delete;
};

// Every event the game reports, with its parameters in order.
namespace analytics {
// The end-of-run screen came up: the run's score, the best score before this run.
void EndGame(std::int32_t score, std::int32_t bestScore);
// A daily quest reached its goal for the first time; `time` is the quests' time left (H:MM).
void QuestCompleted(std::int32_t lvl, std::string_view time, std::string_view type);
void AllQuestsCompleted(std::int32_t lvl, std::string_view time);
// Bought with stars: the balance before the price is taken.
void MapPurchase(std::int32_t coins, std::int32_t bestScore);
void SkinPurchase(std::int32_t coins, std::string_view skin);
// A player watched a kept run again: that run's score.
void ReplayWatched(std::int32_t score);
}  // namespace analytics

}  // namespace services
