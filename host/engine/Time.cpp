/*
 * Keeps the names that stop time in a plain list without duplicates, so one Release undoes however
 * many Holds of that name.
 */
#include "host/engine/Time.h"

#include <algorithm>

namespace engine {

void Time::Hold(std::string_view name) {
    if (!HeldBy(name)) holds_.emplace_back(name);
}

void Time::Release(std::string_view name) {
    std::erase_if(holds_, [name](const std::string& h) { return h == name; });
}

bool Time::HeldBy(std::string_view name) const {
    return std::find(holds_.begin(), holds_.end(), name) != holds_.end();
}

}  // namespace engine
