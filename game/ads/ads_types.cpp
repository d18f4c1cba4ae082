/*
 * Makes the ad components known to the type registry under text names, pairing each with the
 * members it exposes as fields and operations. The whole set goes in together, once per registry,
 * with the AdsGecis entry serving as the mark that it is there. Rewarded components go through the
 * shared helper add_rewarded_type, while the others are chained directly.
 */
#include "game/ads/ads_types.h"

#include "game/ads/ads_gecis.h"
#include "game/ads/ads_manager.h"
#include "game/ads/banner_raklam2.h"
#include "game/ads/banner_reklam.h"
#include "game/ads/odullu_reklam.h"
#include "game/ads/outside_links.h"

namespace game {

void register_ads_types(engine::type_registry& types) {
    // A second registration would list every field and operation twice.
    if (types.registered("AdsGecis")) return;

    // The strings are spelled independently of the C++ members, so renaming a member does not
    // change the name it is registered under.
    types.add<GetSocialFree>("GetSocialFree")
        .field("url", &GetSocialFree::url)
        .op("Openurl", &GetSocialFree::Openurl)
        .op("cagır", &GetSocialFree::cagır);
    types.add<GetFreeCash>("GetFreeCash")
        .field("getfreecashPanel", &GetFreeCash::getfreecashPanel)
        .field("iswached", &GetFreeCash::iswached)
        .field("odulsayı", &GetFreeCash::odulsayı)
        .op("GetButton", &GetFreeCash::GetButton);
    types.add<Networking>("Networking")
        .field("url", &Networking::url)
        .op("Openurl", &Networking::Openurl)
        .op("Rate", &Networking::Rate)
        .op("More", &Networking::More);
    types.add<OpenURL>("OpenURL").op("OpenTab", &OpenURL::OpenTab);
    types.add<SetCompanyName>("SetCompanyName").field("companyName", &SetCompanyName::companyName);
    types.add<Bildirim>("Bildirim");

    types.add<BannerReklam>("BannerReklam")
        .field("idAndroid", &BannerReklam::idAndroid)
        .field("isShowed", &BannerReklam::isShowed)
        .op("RequestBanner", &BannerReklam::RequestBanner)
        .op("showBanner", &BannerReklam::showBanner)
        .op("hideBanner", &BannerReklam::hideBanner);
    // Only the show operation differs from BannerReklam's entry; the members inherited from the
    // common base are listed again because each chain describes one type.
    types.add<BannerRaklam2>("BannerRaklam2")
        .field("idAndroid", &BannerRaklam2::idAndroid)
        .field("isShowed", &BannerRaklam2::isShowed)
        .op("RequestBanner", &BannerRaklam2::RequestBanner)
        .op("showBannerr", &BannerRaklam2::showBannerr)
        .op("hideBanner", &BannerRaklam2::hideBanner);

    // The inter member is left out: Request makes it at run time, and only the unit id is
    // registered as data.
    types.add<AdsGecis>("AdsGecis")
        .field("id_Android", &AdsGecis::id_Android)
        .op("Request", &AdsGecis::Request)
        .op("Show", &AdsGecis::Show)
        .op("InterstitialClosed", &AdsGecis::InterstitialClosed);

    // These three pointers link to other components and start null; AdsManager tests each one
    // before using it.
    types.add<AdsManager>("AdsManager")
        .field("adsGecis", &AdsManager::adsGecis)
        .field("odulluReklam", &AdsManager::odulluReklam)
        .field("bannerReklam", &AdsManager::bannerReklam)
        .op("cagır", &AdsManager::cagır)
        .op("ShowBanner", &AdsManager::ShowBanner)
        .op("HideBanner", &AdsManager::HideBanner)
        .op("ShowInterstitial", &AdsManager::ShowInterstitial)
        .op("ShowRewardedVideo", &AdsManager::ShowRewardedVideo)
        .op("DirectGecisShow", &AdsManager::DirectGecisShow);

    // The helper returns its builder after adding the shared members, so only odulsayı is chained
    // here. A type not derived from OdulluReklamBase is rejected at compile time.
    add_rewarded_type<odulluReklam>(types, "odulluReklam").field("odulsayı", &odulluReklam::odulsayı);
}

}  // namespace game
