#pragma once
// Gives a display vehicle one random part per category on its first frame; nothing is read or
// stored, so every start draws anew.
//
// Scene layout as for TuningLoader (tuning_loader.h): part objects as children of the vehicle,
// e.g. "Parts/FrontBumper/0".."/k", and per wheel set "Parts/Wheels/i/FR", "/RR", "/FL", "/RL"
// (and the extra axles' slots where it has them). Every list needs at least one part; an empty
// one is skipped with a log line.
#include <random>

#include "engine/component.h"
#include "game/garage/display_tuning.h"

namespace game {

class RandomTuning final : public engine::component {
public:
    using FrontBumperParts = display_tuning::FrontBumperParts;
    using RearBumperParts = display_tuning::RearBumperParts;
    using SideSkirtParts = display_tuning::SideSkirtParts;
    using HoodsParts = display_tuning::HoodsParts;
    using RoofsParts = display_tuning::RoofsParts;
    using SpoilersParts = display_tuning::SpoilersParts;
    using WheelsParts = display_tuning::WheelsParts;
    using TuningCars = display_tuning::TuningCars;

    TuningCars TuningCar;
    int CarNumber = 0;  // not used here
    int FrontBumperSelected = 0;
    int RearBumperSelected = 0;
    int SideSkirtSelected = 0;
    int HoodSelected = 0;
    int RoofSelected = 0;
    int SpoilerSelected = 0;
    int WheelSelected = 0;

    void on_first_frame() override;

private:
    int draw(std::size_t parts, const char* list);
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
