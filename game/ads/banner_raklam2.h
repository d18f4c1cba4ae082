#pragma once
// A second banner component, the same as BannerReklam but for the name of its show operation.
#include "game/ads/banner_reklam_base.h"

namespace game {

class BannerRaklam2 final : public BannerReklamBase {
public:
    void showBannerr();
};

}  // namespace game
