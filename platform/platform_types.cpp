#include "platform/platform_types.h"

#include "engine/type_registry.h"
#include "platform/vehicle/control_mode_switch.h"
#include "platform/vehicle/player_vehicle.h"

namespace platform {

void register_platform_types(engine::type_registry& types) {
    types.add<control_mode_switch>("ControlModeSwitch").op("Select", &control_mode_switch::select);
    types.add<player_vehicle>("PlayerVehicle")
        .field("fuel", &player_vehicle::fuel)
        .field("tank_capacity", &player_vehicle::tank_capacity)
        .field("consumption_rate", &player_vehicle::consumption_rate)
        .field("consume_fuel", &player_vehicle::consume_fuel);
}

}  // namespace platform
