#pragma once
// Shows, of a screen's models of one parking vehicle type, the one chosen for that type ("CarID",
// "BusID" or "TruckID"), so a shop for that vehicle shows the vehicle the player drives. A stored
// model outside the list shows model 0, logged. Runs when created, before any first frame, so a
// component that looks for the shown model at its start finds it.
#include <vector>

#include "engine/component.h"
#include "game/state/vehicle_type.h"

namespace engine {
class game_object;
}

namespace game {

class ChosenModel final : public engine::component {
public:
    std::vector<engine::game_object*> models;  // in the vehicle choice's order
    VehicleType vehicleType = VehicleType::Car;

    void on_created() override;

    int shown() const { return shown_; }

private:
    int shown_ = -1;
};

}  // namespace game
