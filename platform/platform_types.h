#pragma once

namespace engine {
class type_registry;
}

namespace platform {
// Registers the stand-in packages' scene components.
void register_platform_types(engine::type_registry& types);
}  // namespace platform
