#pragma once

namespace engine {
class type_registry;
// Registers the engine's own component types under the names scene data uses.
void register_engine_types(type_registry& types);
}  // namespace engine
