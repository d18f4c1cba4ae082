#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Presentation components: skid marks, rain, clock, frame-rate label, screenshot key, sounds, the level-wide mute.
void register_presentation_types(engine::type_registry& types);
}  // namespace game
