#pragma once
// Switches on the layout of the parking level chosen for its vehicle type ("CarLevelID",
// "BusLevelID" or "TruckLevelID"). A stored level outside Levels falls back to layout 0, logged.
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "game/state/vehicle_type.h"

namespace game {

class LevelLoader final : public engine::component {
public:
    VehicleType vehicleType = VehicleType::Car;
    std::vector<engine::game_object*> Levels;  // one inactive layout per level, in list order

    void on_first_frame() override;

    // The layout index the stored choice names, 0 when it names none.
    int chosen_level() const;
};

}  // namespace game
