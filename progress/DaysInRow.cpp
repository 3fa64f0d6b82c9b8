/*
 * Turns clock times into local calendar-day stamps and runs the daily reward streak on them. The
 * popup reads the streak from the game state when it is enabled; a collection adds the stars,
 * updates the streak and its date, and saves. MainManager's set-up check uses the same stamp, so
 * both compare whole days, not hours.
 */
#include "progress/DaysInRow.h"

#include <ctime>

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "shop/CollectedManager.h"
#include "ui/WidgetManager.h"

namespace progress {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March, so a leap day ends its year and January and February belong to the
    // year before. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::int32_t DayStamp(std::int32_t epochSeconds) {
    const std::time_t t = epochSeconds;
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    const std::int64_t days =
        DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday));
    // The midnight before the earliest 32-bit time can lie below the range: in UTC it is
    // -2147558400.
    const std::int64_t seconds = days * 86400;
    if (seconds > INT32_MAX) return INT32_MAX;
    if (seconds < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(seconds);
}

bool DaysInRow::StreakMovesOn(const MainManager& state) {
    // Both stamps are midnights, so a collection yesterday gives 86400 and passes, while one two
    // days ago gives 172800 and fails.
    const double d =
        static_cast<double>(DayStamp(state.Now())) - static_cast<double>(state.lastTimeDaysInRow);
    return d < 172800.0 && state.daysInRow <= 5;
}

void DaysInRow::Enabled() {
    auto* main = engine().Find<MainManager>();
    if (main)
        if (text::LocalizationBinding* line = body.Get())
            line->SetEntry("Translates", StreakMovesOn(*main) ? "days_body" : "days_body_start");
    engine::SceneObject* items = container.Get();
    if (!main || !items) return;
    for (std::size_t i = 0; i < items->childCount(); ++i) {
        engine::SceneObject& item = items->child(i);
        const auto number = static_cast<std::int32_t>(i + 1);
        auto show = [&item](std::size_t k) {
            if (k < item.childCount()) item.child(k).SetActive(true);
        };
        if (number == main->daysInRow) {
            show(0);
            show(3);
            show(2);
        } else if (number < main->daysInRow) {
            show(4);
        } else {
            show(3);
        }
    }
}

void DaysInRow::GetReward(std::int32_t amount) {
    auto* main = engine().Find<MainManager>();
    if (!main) return;
    const shop::CollectedItem entry("", coinSprite, "", amount);
    main->stars = core::Utils::AddSaturated(main->stars, amount);
    // Must come before the new stamp: once lastTimeDaysInRow is today, a missed day no longer
    // shows and a broken streak would count up.
    if (StreakMovesOn(*main)) main->daysInRow += 1;
    main->lastTimeDaysInRow = DayStamp(main->Now());
    main->SaveData();
    if (auto* widgets = engine().Find<ui::WidgetManager>()) widgets->SetDaysInRow(false);
    if (auto* collected = engine().Find<shop::CollectedManager>()) collected->ShowPopup({entry});
}

}  // namespace progress
