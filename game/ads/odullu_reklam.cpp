#include "game/ads/odullu_reklam.h"

#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

void odulluReklam::Reward() { write(prefs(), keys::GameScore, add_money(read(prefs(), keys::GameScore), odulsayı)); }

}  // namespace game
