#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Presentation components: the level-wide mute.
void register_presentation_types(engine::type_registry& types);
}  // namespace game
