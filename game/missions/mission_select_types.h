#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Registers the mission menu, the per-type level lists, the vehicle choice and the level lights.
void register_mission_select_types(engine::type_registry& types);
}  // namespace game
