/*
 * Returns the reward as a function that captures nothing and works on the runtime handed to it, so
 * it does not depend on this component still existing when it runs.
 */
#include "game/missions/odullu_fuel_ads.h"

#include "engine/runtime.h"
#include "game/state/keys.h"
#include "platform/vehicle/player_vehicle.h"

namespace game {

reward_payment OdulluFuelADS::Payment() const {
    return [](engine::runtime& rt) {
        write(rt.prefs(), keys::SavedFuel, full_tank);
        if (auto* v = platform::player_vehicle::active()) v->fuel = full_tank;
    };
}

}  // namespace game
