#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "engine/type_registry.h"
#include "game/ads/odullu_reklam_base.h"

namespace game {

// Registers the ad components with their scene fields and operations.
void register_ads_types(engine::type_registry& types);

// Registers a rewarded-video component with the fields and operations every such component has
// (id, RewardedButton; RequestAds, ShowAd, Reward, VideoRewarded, Videoclosed); the caller chains
// its own fields on the returned builder.
template <class T>
    requires std::is_base_of_v<OdulluReklamBase, T>
engine::component_type_builder<T> add_rewarded_type(engine::type_registry& types, std::string name) {
    auto builder = types.add<T>(std::move(name));
    builder.field("id", &T::id)
        .field("RewardedButton", &T::RewardedButton)
        .op("RequestAds", &T::RequestAds)
        .op("ShowAd", &T::ShowAd)
        .op("Reward", &T::Reward)
        .op("VideoRewarded", &T::VideoRewarded)
        .op("Videoclosed", &T::Videoclosed);
    return builder;
}

}  // namespace game
