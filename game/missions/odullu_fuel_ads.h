#pragma once
// The rewarded video that fills the tank: a completed video stores a full tank (50 litres)
// whatever the level was. Nothing is redrawn here; the menu gauge and the next level read the
// stored level when they next start.
//
// Scene: a watch Button (RewardedButton) and OdulluFuelADS with the rewarded unit id `id`;
// the button's on_click -> <object>.ShowAd.
#include "game/missions/fuel_rules.h"
#include "game/ads/odullu_reklam_base.h"

namespace game {

class OdulluFuelADS final : public OdulluReklamBase {
public:

    void Reward() override;
};

}  // namespace game
