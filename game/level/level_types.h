#pragma once

namespace engine {
class type_registry;
}

namespace game {
// The level HUD, finish zone, timer, time formatter, pause menu and developer keys.
void register_level_types(engine::type_registry& types);
}  // namespace game
