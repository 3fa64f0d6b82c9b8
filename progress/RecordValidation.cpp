/*
 * Repairs a loaded player record in place and lists what was changed. ValidateRecord hands its
 * result vector to a Checker, whose methods clamp a number or mend an ownership list and, on a
 * change, add an entry through Note before the old value is overwritten. Wrapper objects that are
 * missing are created ahead of the checks that dereference them, and this leaves no entry.
 * DescribeRepairs can then join the entries into a single line of text.
 */
#include "progress/RecordValidation.h"

#include <algorithm>

namespace progress {

namespace {

bool Contains(const StringList& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string Quoted(const OptionalString& text) {
    return text ? "\"" + *text + "\"" : std::string("none");
}

class Checker {
  public:
    explicit Checker(std::vector<RecordRepair>& repairs) : repairs_(repairs) {}

    // Both ends are allowed values. With bounds 1 to 6, a value of 9 is noted as "9 -> 6" and set
    // to 6, while 6 passes untouched. `low` must not exceed `high`, or a clamped value would fail
    // the next pass.
    void Range(const std::string& field, std::int32_t& value, std::int32_t low, std::int32_t high,
               const std::string& below, const std::string& above) {
        if (value < low) {
            Note(field, below, std::to_string(value), std::to_string(low));
            value = low;
        } else if (value > high) {
            Note(field, above, std::to_string(value), std::to_string(high));
            value = high;
        }
    }

    void Balance(const std::string& field, std::int32_t& value, std::int32_t high = kMaxBalance) {
        Range(field, value, 0, high, "balance is negative",
              "balance is above " + std::to_string(high));
    }

    void Time(const std::string& field, std::int32_t& value) {
        // No 32-bit value is above kMaxTime, so the upper branch cannot run and its reason stays
        // empty.
        Range(field, value, 0, kMaxTime, "is before 1970", "");
    }

    // The list holds the starter name; `current` names one of the list that the content knows.
    void Owned(const std::string& listField, StringList& owned, const std::string& currentField,
               OptionalString& current, const StringList& known, const std::string& starter) {
        // Comes before the check of `current`: the fallback below is the starter, which has to be
        // owned by then. An empty `from` gives the entry its short form.
        if (!Contains(owned, starter)) {
            Note(listField, "lacks \"" + starter + "\", owned from the first launch", "", "added");
            owned.insert(owned.begin(), starter);
        }
        const bool fine =
            current && Contains(owned, *current) && (known.empty() || Contains(known, *current));
        if (fine) return;
        // The test for an unset name comes first because the next one dereferences `current`.
        const char* why = !current || current->empty() ? "is empty"
                          : !Contains(owned, *current) ? "is not owned"
                                                       : "is unknown";
        Note(currentField, why, Quoted(current), Quoted(starter));
        current = starter;
    }

  private:
    void Note(const std::string& field, const std::string& why, std::string from, std::string to) {
        repairs_.push_back({field, why, std::move(from), std::move(to)});
    }

    std::vector<RecordRepair>& repairs_;
};

}  // namespace

std::string RecordRepair::Text() const {
    std::string text = field + " " + why;
    // An added name has no old value: the entry reads `availableMaps lacks "map1", owned from the
    // first launch (added)`.
    if (from.empty()) return text + " (" + to + ")";
    return text + " (" + from + " -> " + to + ")";
}

std::string DescribeRepairs(const std::vector<RecordRepair>& repairs) {
    std::string text;
    for (const RecordRepair& r : repairs) text += (text.empty() ? "" : "; ") + r.Text();
    return text;
}

std::vector<RecordRepair> ValidateRecord(PlayerData& r, const RecordLimits& limits) {
    std::vector<RecordRepair> repairs;
    Checker check(repairs);

    check.Balance("score", r.score);
    check.Balance("stars", r.stars);
    check.Balance("bestScore", r.bestScore);
    check.Balance("diamonds", r.diamonds);
    // Nothing fills energy past its ceiling; the bot's lent energy is never saved.
    check.Balance("energy", r.energy, limits.maxEnergy > 0 ? limits.maxEnergy : kMaxBalance);
    check.Time("lastEnergyTime", r.lastEnergyTime);
    check.Time("lastTimeInGame", r.lastTimeInGame);
    check.Time("lastTimeDaysInRow", r.lastTimeDaysInRow);
    check.Time("lastTimeFreeDiamonds", r.lastTimeFreeDiamonds);
    check.Time("lastTimeQuestsTime", r.lastTimeQuestsTime);
    check.Time("lastSaveTime", r.lastSaveTime);
    check.Range("rateUsStatus", r.rateUsStatus, 0, kMaxRateUsStatus, "is negative",
                "is above " + std::to_string(kMaxRateUsStatus));

    if (!r.questsProgress) r.questsProgress = std::make_shared<Quests>();
    for (std::size_t i = 0; i < r.questsProgress->quests.size(); ++i) {
        Quest& q = r.questsProgress->quests[i];
        const std::string at = "questsProgress.quests[" + std::to_string(i) + "].";
        check.Balance(at + "goal", q.goal);
        check.Balance(at + "progress", q.progress);
        check.Balance(at + "reward", q.reward);
    }

    // The skins sit behind two pointers, wrapper and list, so both are filled before Owned takes a
    // reference to the list.
    if (!r.availableMaps) r.availableMaps = std::make_shared<AvailableMaps>();
    if (!r.availableSkins) r.availableSkins = std::make_shared<AvailableSkins>();
    if (!r.availableSkins->skins) r.availableSkins->skins = std::make_shared<StringList>();
    check.Owned("availableSkins", *r.availableSkins->skins, "currentSkin", r.currentSkin,
                limits.skins, limits.starterSkin);

    // The index may equal the count: with 10 goals, 10 stays and 11 becomes 10. An unknown count
    // lifts the limit to the largest 32-bit value, which nothing can exceed.
    const std::int32_t lastGoal =
        limits.goalCount >= 0 ? limits.goalCount : std::numeric_limits<std::int32_t>::max();
    check.Range("currentGoal", r.currentGoal, 0, lastGoal, "is negative",
                "is past the goal chain of " + std::to_string(limits.goalCount));
    check.Range("daysInRow", r.daysInRow, 1, kMaxDaysInRow, "is below the first day",
                "is past the last day");
    check.Owned("availableMaps", r.availableMaps->maps, "currentMap", r.currentMap, limits.maps,
                limits.starterMap);
    return repairs;
}

}  // namespace progress
