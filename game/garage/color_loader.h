#pragma once
// Paints a parking vehicle with the palette colour stored for it ("CarColor", "BusColor" or
// "TruckColor" followed by CarID) on its first frame. An index outside 0..7, or past the
// palette, leaves the material as it is (logged when the palette is short).
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/material.h"
#include "game/state/vehicle_type.h"

namespace game {

class ColorLoader final : public engine::component {
public:
    static constexpr int palette_size = 8;

    std::vector<engine::color> Colors;  // the same colours, in the same order, as ColorPicker's
    engine::material* mat = nullptr;
    std::string CarID;  // the vehicle's model index as text
    VehicleType vehicleType = VehicleType::Car;

    void on_first_frame() override;
};

}  // namespace game
