#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Registers every game component type with its scene fields and operations.
void register_game_types(engine::type_registry& types);
}  // namespace game
