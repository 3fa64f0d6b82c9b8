/*
 * Looks up the ability manager on the first frame and stores it.
 */
#include "spawn/DeathDealer.h"

#include "pickups/AbilityManager.h"

namespace spawn {

void DeathDealer::FirstFrame() {
    abilityManager = engine().Find<pickups::AbilityManager>();
}

}  // namespace spawn
