#pragma once
// The rewarded video that fills the tank: a completed video stores a full tank (50 litres)
// whatever the level was. Nothing is redrawn here; the menu gauge and the next level read the
// stored level when they next start. A video granted in a level (it started in the menu and the
// player went on while it played) fills the player vehicle there as well, so the level's own
// saving of the tank keeps the reward.
//
// Scene: a watch Button (RewardedButton) and OdulluFuelADS with the rewarded unit id `id`;
// the button's on_click -> <object>.ShowAd.
#include "game/missions/fuel_rules.h"
#include "game/ads/odullu_reklam_base.h"

namespace game {

class OdulluFuelADS final : public OdulluReklamBase {
public:
    reward_payment Payment() const override;
    std::string RewardWords() const override { return "A full tank of fuel"; }
};

}  // namespace game
