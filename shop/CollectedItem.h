#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace shop {

// One thing the player has just received, as the reward popup shows it.
struct CollectedItem {
    std::string name;    // not shown
    std::string sprite;  // the picture of what was received
    std::string skin;    // not shown
    std::int32_t amount = 0;

    CollectedItem() = default;
    CollectedItem(std::string newName, std::string newSprite, std::string skinName,
                  std::int32_t newAmount)
        : name(std::move(newName)),
          sprite(std::move(newSprite)),
          skin(std::move(skinName)),
          amount(newAmount) {}
};

}  // namespace shop
