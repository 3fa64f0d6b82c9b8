#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/PlayerData.h"

namespace progress {

// The cloud copy's text form of the record: one compact JSON object, members named and
// ordered as the record's fields, quest types as integers, absent strings as "".
class PlayerDataJson {
  public:
    static std::string ToJson(const PlayerData& record);

    struct Result {
        std::optional<PlayerData> record;
        std::string error;                        // why the text was refused
        std::vector<std::string> unknownMembers;  // paths of members the record does not have
        std::vector<std::string> missingMembers;  // paths of the record's members not given
    };

    // Members that are missing keep their defaults and unknown ones are skipped (and listed).
    // A value of the wrong kind, an integer outside 32 bits, or text that is not JSON refuses
    // the whole record.
    static Result FromJson(std::string_view text);

    static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
};

}  // namespace progress
