#pragma once
// A fixed palette for the vehicle chosen on a parking vehicle choice screen: stores the palette
// index for that vehicle and colours the model on display at once.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "game/state/vehicle_type.h"

namespace game {

class ColorPicker final : public engine::component {
public:
    std::vector<engine::color> Colors;
    VehicleType vehicleType = VehicleType::Car;

    void SetColor(int id);
};

}  // namespace game
