/*
 * Compares saved records by what they contain, not by which shared objects they point to.
 * PlayerData's operator goes through the plain fields directly and sends the three shared members
 * through SameContent, which for the skins calls back into the AvailableSkins operator to compare
 * the list within.
 */
#include "progress/PlayerData.h"

namespace progress {

namespace {

// Absent and empty compare equal: a record read back never tells them apart by content.
template <typename T>
bool SameContent(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    // Settles two absent pointers and a shared object without comparing contents.
    if (a == b) return true;
    const T empty{};
    return (a ? *a : empty) == (b ? *b : empty);
}

}  // namespace

bool AvailableSkins::operator==(const AvailableSkins& other) const {
    return SameContent(skins, other.skins);
}

// The fields are listed by hand, so a new member must be added here or records differing only in
// it compare equal. Unlike the lists, an absent string and an empty one count as different.
bool PlayerData::operator==(const PlayerData& o) const {
    return score == o.score && stars == o.stars && bestScore == o.bestScore &&
           diamonds == o.diamonds && isFirstRun == o.isFirstRun &&
           tutorialCompleted == o.tutorialCompleted && energy == o.energy &&
           lastEnergyTime == o.lastEnergyTime && lastTimeInGame == o.lastTimeInGame &&
           lastTimeDaysInRow == o.lastTimeDaysInRow &&
           lastTimeFreeDiamonds == o.lastTimeFreeDiamonds &&
           lastTimeQuestsTime == o.lastTimeQuestsTime && hasEndlessEnergy == o.hasEndlessEnergy &&
           lastSaveTime == o.lastSaveTime && rateUsStatus == o.rateUsStatus &&
           questsDay == o.questsDay && isOneHourTaken == o.isOneHourTaken &&
           isDailyResultShowed == o.isDailyResultShowed &&
           SameContent(questsProgress, o.questsProgress) &&
           SameContent(availableMaps, o.availableMaps) &&
           SameContent(availableSkins, o.availableSkins) &&
           isFreeCoinsGiven == o.isFreeCoinsGiven && currentSkin == o.currentSkin &&
           level == o.level && witch == o.witch && witchHealth == o.witchHealth &&
           currentGoal == o.currentGoal && noAds == o.noAds && daysInRow == o.daysInRow &&
           currentMap == o.currentMap && isSoundOn == o.isSoundOn;
}

}  // namespace progress
