#pragma once

namespace engine {
class type_registry;
}

namespace game {
// The timed parking levels: the space and its zones, obstacles, time limit, panels, the layout
// and vehicle loaders, the parking-place marker and the parking vehicle's paint.
void register_parking_types(engine::type_registry& types);
}  // namespace game
