/*
 * Polls RestartKey each frame and loads Scene by name on its press.
 */
#include "game/level/restart_scene.h"

#include "engine/input_state.h"
#include "engine/scene_manager.h"

namespace game {

void RestartScene::on_update() {
    if (!RestartKey.empty() && input().key_down(RestartKey)) scenes().load(Scene);
}

}  // namespace game
