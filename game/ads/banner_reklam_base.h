#pragma once
// What the two banner components share, field for field: a banner view at the top of the screen,
// requested on the first frame and hidden whenever ads are removed. Each component names its own
// show operation (showBanner, showBannerr).
#include <memory>
#include <string>

#include "engine/component.h"
#include "platform/ads/banner_view.h"

namespace game {

class BannerReklamBase : public engine::component {
public:
    std::unique_ptr<platform::banner_view> banner;  // made by RequestBanner
    std::string idAndroid;                          // banner ad unit id
    bool isShowed = false;                          // the game's belief that the banner is on screen

    void on_first_frame() override;

    // A new banner view (the old one goes), loaded with an empty request. The SDK puts a loaded
    // banner on screen, so isShowed is set at once.
    void RequestBanner();
    void hideBanner();

protected:
    // With ads removed ("RemoveAds" not 0) this hides instead.
    void ShowUnlessRemoved();
};

}  // namespace game
