#pragma once
namespace engine {
class type_registry;
}

namespace game {

// The touch and keyboard controls, and the on-foot mode's button and walker.
void register_input_types(engine::type_registry& types);

}  // namespace game
