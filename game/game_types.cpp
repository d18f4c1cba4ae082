#include "game/game_types.h"

#include "engine/type_registry.h"

namespace game {

void register_game_types(engine::type_registry&) {}

}  // namespace game
