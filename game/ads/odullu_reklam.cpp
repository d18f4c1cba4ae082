#include "game/ads/odullu_reklam.h"

#include "game/state/keys.h"

namespace game {

void odulluReklam::Reward() { write(prefs(), keys::GameScore, read(prefs(), keys::GameScore) + odulsayı); }

}  // namespace game
