/*
 * Stores the chosen mode under one preference key, so the later press wins.
 */
#include "game/missions/set_sun_mode.h"

#include "game/state/keys.h"

namespace game {

void SetSunMode::setDayMode() { write(prefs(), keys::SunMod, 0); }

void SetSunMode::setNightMode() { write(prefs(), keys::SunMod, 1); }

}  // namespace game
