#pragma once
// The top-of-screen banner of a scene.
#include "game/ads/banner_reklam_base.h"

namespace game {

class BannerReklam final : public BannerReklamBase {
public:
    void showBanner();
};

}  // namespace game
