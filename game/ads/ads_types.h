#pragma once

namespace engine {
class type_registry;
}

namespace game {
// Registers the ad components with their scene fields and operations.
void register_ads_types(engine::type_registry& types);
}  // namespace game
