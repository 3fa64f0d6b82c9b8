#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "progress/PlayerData.h"

namespace progress {

// What a loaded record may hold. The game's content fills the lists; a reader without content
// (a unit test) leaves them empty, and only the checks that need no content run.
struct RecordLimits {
    // Goals in the chain; the saved index runs from 0 to this (the chain finished). Below 0:
    // unknown, only the lower end is checked.
    std::int32_t goalCount = -1;
    // The skins and maps there are. Empty: any name is taken as known.
    StringList skins;
    StringList maps;
    // Every player owns these from the first launch.
    std::string starterSkin = "skin1";
    std::string starterMap = "map1";
    // The energy ceiling. 0: unknown, energy is held to the balance cap only.
    std::int32_t maxEnergy = 0;
};

// Coins, diamonds and scores stay at or below a billion: the largest reward or run total added
// to that still fits 32 bits, so no sum of two saved numbers can wrap.
inline constexpr std::int32_t kMaxBalance = 1'000'000'000;
// Epoch seconds as the record holds them: 1970 up to the last second of 32 bits (2038).
inline constexpr std::int32_t kMaxTime = std::numeric_limits<std::int32_t>::max();
// The days-in-a-row popup has a day item for each of these.
inline constexpr std::int32_t kMaxDaysInRow = 6;
// Dismissals of the rate-the-game offer; 3 once the player chose to rate.
inline constexpr std::int32_t kMaxRateUsStatus = 3;

// One field the validation changed: "field why (from -> to)".
struct RecordRepair {
    std::string field;
    std::string why;
    std::string from;
    std::string to;

    std::string Text() const;
};

// Brings every field of a record that came in (save file, cloud copy, import, restore) into what
// the game can trust: indices into their ranges, balances into their bounds, times into what the
// record holds, the worn skin and selected map owned. Returns one entry per change; none for a
// sound record. A repaired record comes through unchanged a second time.
std::vector<RecordRepair> ValidateRecord(PlayerData& record, const RecordLimits& limits);

// "a (x -> y); b (...)": one line's worth, for the log and the save tool.
std::string DescribeRepairs(const std::vector<RecordRepair>& repairs);

}  // namespace progress
