#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace spawn {

// Percentages for one band of the run's score, each in the form the chance test takes (p passes
// when a draw in [0, 100) is below p). The director keeps five and one of them active.
struct SpawnChances {
    std::string name;
    int32_t ability = 0;
    int32_t coin = 0;
    int32_t easy = 0;
    int32_t medium = 0;
    int32_t hard = 0;
    int32_t movingEnemy = 0;
    int32_t instantEnemy = 0;
    int32_t secondInstantEnemy = 0;
    int32_t staticEnemy = 0;
    int32_t secondStaticEnemy = 0;
    int32_t abilityOnFirst = 0;
    int32_t abilityOnSecond = 0;
    int32_t abilityRate = 0;
    int32_t coinOnFirstExit = 0;
    int32_t secondExit = 0;
    int32_t thirdExit = 0;
    int32_t fourthExit = 0;
};

// Calls visit(fieldName, field) for the seventeen percentages in declared order.
template <class Chances, class Visitor>
void VisitChanceFields(Chances& c, Visitor&& visit) {
    visit("ability", c.ability);
    visit("coin", c.coin);
    visit("easy", c.easy);
    visit("medium", c.medium);
    visit("hard", c.hard);
    visit("movingEnemy", c.movingEnemy);
    visit("instantEnemy", c.instantEnemy);
    visit("secondInstantEnemy", c.secondInstantEnemy);
    visit("staticEnemy", c.staticEnemy);
    visit("secondStaticEnemy", c.secondStaticEnemy);
    visit("abilityOnFirst", c.abilityOnFirst);
    visit("abilityOnSecond", c.abilityOnSecond);
    visit("abilityRate", c.abilityRate);
    visit("coinOnFirstExit", c.coinOnFirstExit);
    visit("secondExit", c.secondExit);
    visit("thirdExit", c.thirdExit);
    visit("fourthExit", c.fourthExit);
}

// Reads one record from its JSON object. A field that is missing or not a whole number in the
// 32-bit range keeps its present value and is reported in `problems` (one clause per field), so
// a damaged record still loads. Returns false only when `j` is not an object.
bool ReadSpawnChances(const nlohmann::json& j, SpawnChances& out, std::string& problems);

}  // namespace spawn
