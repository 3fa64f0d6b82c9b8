#pragma once

#include <cstdint>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/text/LocalizationBinding.h"

namespace progress {

class MainManager;

// The local calendar date of `epochSeconds` at midnight, counted in seconds from 1970-01-01:
// whole days times 86400, whatever the time of day.
std::int32_t DayStamp(std::int32_t epochSeconds);

// The daily reward popup: a day item per day of the streak, the current one with its button.
class DaysInRow : public engine::ComponentOf<DaysInRow> {
  public:
    struct Day {
        std::int32_t number = 0;
        std::int32_t reward = 0;
    };

    // The day items, in day order. Of each item's children: 0, 2 and 3 show on the current
    // day, 4 on a day passed, 3 on a day to come; none is switched off.
    engine::Handle<engine::SceneObject> container;
    std::string coinSprite = "star";
    std::vector<Day> days;  // declared; the amounts are the buttons' own
    // The popup's line under its title. A collection on the first day, or after a day missed,
    // leaves the streak at 1, so the next day shows day 1 again: on such a day it says so.
    engine::Handle<text::LocalizationBinding> body;

    // A reward button: `amount` is the button's own.
    void GetReward(std::int32_t amount);

    // Collecting today moves the streak on (false: today's collection starts it).
    static bool StreakMovesOn(const MainManager& state);

    void Handles(engine::HandleVisitor& map) override {
        map(container);
        map(body);
    }

  protected:
    void Enabled() override;
};

}  // namespace progress
