#include "game/missions/odullu_fuel_ads.h"

#include "game/state/keys.h"

namespace game {

void OdulluFuelADS::Reward() { write(prefs(), keys::SavedFuel, full_tank); }

}  // namespace game
