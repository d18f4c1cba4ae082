#pragma once
// Shows on one vehicle model the parts the player fitted in the tuning shop, read once on the
// first frame from the selection keys of vehicle CarNumber. A later Fit shows on the scene's
// next start.
//
// What a scene (or a level vehicle template "Vehicle1".."Vehicle4") must hold:
//   - The TuningLoader on the vehicle's root object, CarNumber set to the showroom vehicle number
//     (template "Vehicle1" is 0, "Vehicle2" is 1, ...).
//   - The part objects as children of the vehicle, one per part and category, e.g.
//     "Parts/FrontBumper/0".."/k", "Parts/RearBumper/i", "Parts/SideSkirt/i", "Parts/Hood/i",
//     "Parts/Roof/i", "Parts/Spoiler/i", and per wheel set i "Parts/Wheels/i/FR", "/RR", "/FL",
//     "/RL" plus "/L1", "/R1", "/L2", "/R2" where the set has extra axles. Inside a template the
//     loader's paths are below the template's root ("Parts/Hood/2").
//   - TuningCar: {"CarName", "FrontBumpers": [{"FrontBumper": path}, ...], "RearBumpers":
//     [{"RearBumper"}], "SideSkirts": [{"SideSkirt"}], "Hoods": [{"Hood"}], "Roofs": [{"Roof"}],
//     "spoilers": [{"Spoiler"}], "Wheels": [{"WheelFR", "WheelRR", "WheelFL", "WheelRL",
//     "ExtraWheelL1", "ExtraWheelR1", "ExtraWheelL2", "ExtraWheelR2"}]}. Index i of each list must
//     be index i of the same vehicle's list in the menu's TuningController; every list needs at
//     least one part.
// A stored index past its list shows part 0, with a log line.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace engine {
class game_object;
}

namespace game {

class TuningLoader final : public engine::component {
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

    TuningCars TuningCar;
    int CarNumber = 0;
    int FrontBumperSelected = 0;
    int RearBumperSelected = 0;
    int SideSkirtSelected = 0;
    int HoodSelected = 0;
    int RoofSelected = 0;
    int SpoilerSelected = 0;
    int WheelSelected = 0;

    void on_first_frame() override;
};

}  // namespace game
