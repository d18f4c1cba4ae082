#pragma once

namespace engine {
class type_registry;
}

namespace platform {
// Registers the vehicle package's driving components: "VehicleController" and "DrivingButtons".
void register_vehicle_types(engine::type_registry& types);
}  // namespace platform
