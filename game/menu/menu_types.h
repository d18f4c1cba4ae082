#pragma once

namespace engine {
class type_registry;
}

namespace game {
// The main menu's components: MainMenu, MainMenu2 and Loading.
void register_menu_types(engine::type_registry& types);
}  // namespace game
