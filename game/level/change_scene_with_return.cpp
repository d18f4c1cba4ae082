/*
 * Polls the key on every update and puts no other condition on the load.
 */
#include "game/level/change_scene_with_return.h"

#include "engine/input_state.h"
#include "engine/scene_manager.h"

namespace game {

void ChangeSceneWithReturn::on_update() {
    if (input().key_down("return")) scenes().load(scene);
}

}  // namespace game
