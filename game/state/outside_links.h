#pragma once
// Everything the game knows of the world outside it, in one place: the studio's pages, the store
// pages and the default company label. (Ad unit names sit with the ad placements' scene fields.)
#include <array>
#include <string_view>

namespace game::outside {

inline constexpr std::string_view company_name = "TORVANE GAMES";
// The studio's site, which the company label opens (the scene's OpenURL button carries it).
inline constexpr std::string_view studio_website = "https://www.torvanegames.com";

// The studio's social pages, in the order of the menu's buttons.
inline constexpr std::array<std::string_view, 4> social_pages = {
    "https://www.facebook.com/torvanegames",
    "https://www.instagram.com/torvanegames",
    "https://www.youtube.com/@torvanegames",
    "https://twitter.com/torvanegames",
};

inline constexpr std::string_view game_store_page = "market://details?id=com.torvanegames.drivesim";
inline constexpr std::string_view developer_store_page = "market://dev?id=torvanegames";
// Further pages the menu opens by index: other games of the studio.
inline constexpr std::array<std::string_view, 1> more_pages = {
    "market://details?id=com.torvanegames.cityparking",
};

}  // namespace game::outside
