#pragma once
// Makes the parking vehicle chosen for its type ("CarID", "BusID" or "TruckID") where it stands,
// when it is created. A stored model outside Car falls back to model 0, logged.
#include <vector>

#include "engine/component.h"
#include "engine/scene.h"
#include "game/state/vehicle_type.h"

namespace game {

class CarLoader final : public engine::component {
public:
    std::vector<engine::object_template> Car;  // one per model, in the vehicle choice's order
    VehicleType vehicleType = VehicleType::Car;

    void on_created() override;

    engine::game_object* made() const { return made_; }
    int chosen_model() const;

private:
    engine::game_object* made_ = nullptr;
};

}  // namespace game
