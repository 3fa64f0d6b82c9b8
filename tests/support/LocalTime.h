#pragma once

#include <cstdint>
#include <ctime>

namespace testsupport {

// Epoch seconds of a local date and time, for the game's clock in tests.
inline std::int32_t LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<std::int32_t>(std::mktime(&t));
}

}  // namespace testsupport
