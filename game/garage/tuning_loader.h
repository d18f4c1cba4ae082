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
//   - TuningCar: the part lists of display_tuning.h. Index i of each list must be index i of the
//     same vehicle's list in the menu's TuningController; every list needs at least one part.
// A stored index past its list shows part 0, with a log line.
#include "engine/component.h"
#include "game/garage/display_tuning.h"

namespace game {

class TuningLoader final : public engine::component, public display_tuning::shown_tuning {
public:
    void on_first_frame() override;
};

}  // namespace game
