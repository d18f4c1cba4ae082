#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Registers the mission and world-interaction components.
void register_missions_types(engine::type_registry& types);
}  // namespace game
