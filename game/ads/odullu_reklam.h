#pragma once
// The rewarded video that pays money into "GameScore".
#include "game/ads/odullu_reklam_base.h"

namespace game {

class odulluReklam final : public OdulluReklamBase {
public:
    int odulsayı = 2500;  // paid per completed video

    reward_payment Payment() const override;
    std::string RewardWords() const override;
};

}  // namespace game
