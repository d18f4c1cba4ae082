#pragma once

namespace engine {
class type_registry;
}

namespace game {
// The tuning parts shop, the saved-tuning loader and the random display tuning.
void register_garage_types(engine::type_registry& types);
}  // namespace game
