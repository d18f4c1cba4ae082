#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Registers the route-following and vehicle-spawning components.
void register_route_types(engine::type_registry& types);
}  // namespace game
