#pragma once
// Decides when the scene's banner and full-screen ads are shown. "RemoveAds" (any value but 0)
// suppresses banners and interstitials; rewarded videos stay available.
#include "engine/component.h"

namespace game {

class AdsGecis;
class BannerReklam;
class odulluReklam;

class AdsManager final : public engine::component {
public:
    AdsGecis* adsGecis = nullptr;                // the interstitial holder
    game::odulluReklam* odulluReklam = nullptr;  // the money-reward video (the field hides the type's name)
    BannerReklam* bannerReklam = nullptr;        // may be unset: every banner step is skipped then

    void on_created() override;
    // Schedules cagır one second on.
    void on_first_frame() override;

    // With ads removed, hides the banner loaded at start.
    void cagır();
    void ShowBanner();
    void HideBanner();
    // Every sixth call from the first (1st, 7th, 13th ...) hides the banner and shows an
    // interstitial if one is loaded; the calls between bring a hidden banner back.
    void ShowInterstitial();
    void ShowRewardedVideo();
    // An interstitial at one of the game's fixed points, unless ads are removed. The banner is
    // hidden for it and not brought back.
    void DirectGecisShow();

    int ad_count() const { return adscount; }

private:
    bool AdsRemoved() const;
    // Shows adsGecis's interstitial if it has one loaded.
    void ShowLoadedInterstitial();

    int adscount = 0;  // ShowInterstitial calls in this scene
};

}  // namespace game
