#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Registers the paint shop and its palette and button tint helpers.
void register_paint_types(engine::type_registry& types);
}  // namespace game
