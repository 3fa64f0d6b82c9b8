/*
 * Copies percentages from a JSON object into a record by visiting its fields, writing only values
 * that pass the type and range checks, so the others keep what the caller put there.
 */
#include "spawn/SpawnChances.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace spawn {

bool ReadSpawnChances(const nlohmann::json& j, SpawnChances& out, std::string& problems) {
    if (!j.is_object()) {
        problems += "not an object";
        return false;
    }
    VisitChanceFields(out, [&](const char* field, int32_t& value) {
        auto it = j.find(field);
        if (it == j.end()) {
            if (!problems.empty()) problems += "; ";
            problems += std::string("'") + field + "' is missing";
            return;
        }
        const bool whole = it->is_number_integer() || it->is_number_unsigned();
        if (whole) {
            auto v = it->get<int64_t>();
            // An unsigned value too big for int64 would wrap on the signed read:
            // 18446744073709551615 becomes -1 and would pass the range test. Anything above
            // 2147483647 is set to 2147483648 here, which that test refuses.
            if (it->is_number_unsigned() &&
                it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                v = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
            if (v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max()) {
                value = static_cast<int32_t>(v);
                return;
            }
        }
        if (!problems.empty()) problems += "; ";
        problems += std::string("'") + field + "' is not a whole 32-bit number";
    });
    return true;
}

}  // namespace spawn
