#pragma once
// Gives a display vehicle one random part per category on its first frame; nothing is read or
// stored, so every start draws anew.
//
// Scene layout as for TuningLoader (tuning_loader.h): part objects as children of the vehicle,
// e.g. "Parts/FrontBumper/0".."/k", and per wheel set "Parts/Wheels/i/FR", "/RR", "/FL", "/RL"
// (this component has no extra axles). Every list needs at least one part; an empty one is
// skipped with a log line.
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace engine {
class game_object;
}

namespace game {

class RandomTuning final : public engine::component {
public:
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
        static void describe(engine::fields_of<WheelsParts>& f);
    };
    struct TuningCars {
        std::string CarName;  // not used here
        std::vector<FrontBumperParts> FrontBumpers;
        std::vector<RearBumperParts> RearBumpers;
        std::vector<SideSkirtParts> SideSkirts;
        std::vector<HoodsParts> Hoods;
        std::vector<RoofsParts> Roofs;
        std::vector<SpoilersParts> spoilers;
        std::vector<WheelsParts> Wheels;
        static void describe(engine::fields_of<TuningCars>& f);
    };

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
