#pragma once
// The seven part categories of the tuning shop, listed once: their order (the shop's category
// index and the stored keys' TuningPart), the name of each list in a TuningCar and of the part
// object in a list entry.
#include <array>
#include <string_view>

#include "game/state/keys.h"

namespace game::tuning {

struct part_category {
    TuningPart part;
    std::string_view list;    // "FrontBumpers": the list field of a TuningCar
    std::string_view object;  // "FrontBumper": the part object of an entry; empty for wheel sets
};

inline constexpr std::array<part_category, 7> categories{{
    {TuningPart::FrontBumper, "FrontBumpers", "FrontBumper"},
    {TuningPart::RearBumper, "RearBumpers", "RearBumper"},
    {TuningPart::SideSkirt, "SideSkirts", "SideSkirt"},
    {TuningPart::Hood, "Hoods", "Hood"},
    {TuningPart::Roof, "Roofs", "Roof"},
    {TuningPart::Spoiler, "spoilers", "Spoiler"},
    {TuningPart::Wheel, "Wheels", ""},
}};

// Calls f(category, list, selected) for every category in the order above, with car's list of
// it and picks' index of it (picks holds FrontBumperSelected and the rest).
template <class Car, class Picks, class F>
void for_each_category(Car& car, Picks& picks, F&& f) {
    f(categories[0], car.FrontBumpers, picks.FrontBumperSelected);
    f(categories[1], car.RearBumpers, picks.RearBumperSelected);
    f(categories[2], car.SideSkirts, picks.SideSkirtSelected);
    f(categories[3], car.Hoods, picks.HoodSelected);
    f(categories[4], car.Roofs, picks.RoofSelected);
    f(categories[5], car.spoilers, picks.SpoilerSelected);
    f(categories[6], car.Wheels, picks.WheelSelected);
}

}  // namespace game::tuning
