#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Registers the camera components.
void register_cameras_types(engine::type_registry& types);
}  // namespace game
