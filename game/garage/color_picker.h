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
    // The model on show wears its stored colour, as the level will paint it (a vehicle never
    // painted shows palette colour 0, as it will in the level).
    void on_update() override;

private:
    void paint(engine::game_object& model, int id) const;
};

}  // namespace game
