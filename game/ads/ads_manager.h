#pragma once
// Decides when full-screen ads and banners are shown.
#include "engine/component.h"

namespace game {

class AdsManager : public engine::component {
public:
    // An interstitial at one of the game's fixed points, unless ads are removed.
    void DirectGecisShow();
};

}  // namespace game
