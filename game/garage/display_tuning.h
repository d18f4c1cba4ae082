#pragma once
// The part lists a vehicle model carries, shared by the level loader (TuningLoader) and the
// showroom's random display tuning (RandomTuning): per category one object per part, per wheel
// set one object per wheel slot.
//
// In scene data: TuningCar: {"CarName", "FrontBumpers": [{"FrontBumper": path}, ...],
// "RearBumpers": [{"RearBumper"}], "SideSkirts": [{"SideSkirt"}], "Hoods": [{"Hood"}], "Roofs":
// [{"Roof"}], "spoilers": [{"Spoiler"}], "Wheels": [{"WheelFR", "WheelRR", "WheelFL", "WheelRL",
// "ExtraWheelL1", "ExtraWheelR1", "ExtraWheelL2", "ExtraWheelR2"}]}; the extra axles may be left
// out.
#include <string>
#include <vector>

#include "engine/type_registry.h"
#include "game/garage/tuning_fit.h"

namespace engine {
class game_object;
}

namespace game::display_tuning {

struct FrontBumperParts {
    engine::game_object* FrontBumper = nullptr;
    static void describe(engine::fields_of<FrontBumperParts>& f);
};
struct RearBumperParts {
    engine::game_object* RearBumper = nullptr;
    static void describe(engine::fields_of<RearBumperParts>& f);
};
struct SideSkirtParts {
    engine::game_object* SideSkirt = nullptr;
    static void describe(engine::fields_of<SideSkirtParts>& f);
};
struct HoodsParts {
    engine::game_object* Hood = nullptr;
    static void describe(engine::fields_of<HoodsParts>& f);
};
struct RoofsParts {
    engine::game_object* Roof = nullptr;
    static void describe(engine::fields_of<RoofsParts>& f);
};
struct SpoilersParts {
    engine::game_object* Spoiler = nullptr;
    static void describe(engine::fields_of<SpoilersParts>& f);
};
struct WheelsParts {
    engine::game_object* WheelFR = nullptr;
    engine::game_object* WheelRR = nullptr;
    engine::game_object* WheelFL = nullptr;
    engine::game_object* WheelRL = nullptr;
    engine::game_object* ExtraWheelL1 = nullptr;  // extra axles: may be empty
    engine::game_object* ExtraWheelR1 = nullptr;
    engine::game_object* ExtraWheelL2 = nullptr;
    engine::game_object* ExtraWheelR2 = nullptr;
    static void describe(engine::fields_of<WheelsParts>& f);
};
struct TuningCars {
    std::string CarName;  // not used here; kept so the lists read like the shop's
    std::vector<FrontBumperParts> FrontBumpers;
    std::vector<RearBumperParts> RearBumpers;
    std::vector<SideSkirtParts> SideSkirts;
    std::vector<HoodsParts> Hoods;
    std::vector<RoofsParts> Roofs;
    std::vector<SpoilersParts> spoilers;
    std::vector<WheelsParts> Wheels;
    static void describe(engine::fields_of<TuningCars>& f);
};

// What the level loader and the random display tuning both carry: the vehicle's part lists and
// the index shown of each category.
struct shown_tuning {
    using FrontBumperParts = display_tuning::FrontBumperParts;
    using RearBumperParts = display_tuning::RearBumperParts;
    using SideSkirtParts = display_tuning::SideSkirtParts;
    using HoodsParts = display_tuning::HoodsParts;
    using RoofsParts = display_tuning::RoofsParts;
    using SpoilersParts = display_tuning::SpoilersParts;
    using WheelsParts = display_tuning::WheelsParts;
    using TuningCars = display_tuning::TuningCars;

    TuningCars TuningCar;
    int CarNumber = 0;
    int FrontBumperSelected = 0;
    int RearBumperSelected = 0;
    int SideSkirtSelected = 0;
    int HoodSelected = 0;
    int RoofSelected = 0;
    int SpoilerSelected = 0;
    int WheelSelected = 0;
};

// Shows the selected part of every category of a component's TuningCar (its FrontBumperSelected
// and the rest) and hides the others; an index out of range shows nothing of its list.
template <class C>
void fit_selected(const C& c) {
    const TuningCars& car = c.TuningCar;
    using W = WheelsParts;
    const std::initializer_list<tuning::wheel_slot<W>> slots{&W::WheelFL,      &W::WheelFR,      &W::WheelRL,
                                                             &W::WheelRR,      &W::ExtraWheelL1, &W::ExtraWheelR1,
                                                             &W::ExtraWheelL2, &W::ExtraWheelR2};
    const engine::game_object* root = tuning::parts_root(car, slots);
    tuning::fit_one(car.FrontBumpers, c.FrontBumperSelected, &FrontBumperParts::FrontBumper, root);
    tuning::fit_one(car.RearBumpers, c.RearBumperSelected, &RearBumperParts::RearBumper, root);
    tuning::fit_one(car.SideSkirts, c.SideSkirtSelected, &SideSkirtParts::SideSkirt, root);
    tuning::fit_one(car.Hoods, c.HoodSelected, &HoodsParts::Hood, root);
    tuning::fit_one(car.Roofs, c.RoofSelected, &RoofsParts::Roof, root);
    tuning::fit_one(car.spoilers, c.SpoilerSelected, &SpoilersParts::Spoiler, root);
    tuning::hide_wheels(car.Wheels, slots);
    tuning::show_wheels(car.Wheels, c.WheelSelected, slots, root);
}

}  // namespace game::display_tuning
