#include "game/ads/odullu_reklam.h"

#include <string>

#include "engine/runtime.h"
#include "game/state/keys.h"
#include "game/state/money.h"

namespace game {

reward_payment odulluReklam::Payment() const {
    return [amount = odulsayı](engine::runtime& rt) {
        add_stored(rt.prefs(), keys::GameScore, amount);
    };
}

std::string odulluReklam::RewardWords() const { return std::to_string(odulsayı) + " GameScore"; }

}  // namespace game
