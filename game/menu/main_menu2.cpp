#include "game/menu/main_menu2.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene_manager.h"
#include "engine/time_state.h"

namespace game {

void MainMenu2::LoadLevel(std::string scene_name) {
    if (Loading) Loading->set_active(true);
    // A pause panel's button may lead here: the next scene must not start with time stopped.
    rt().time().set_time_scale(1);
    scenes().load(scene_name);
}

void MainMenu2::Exit() { app().quit(); }

}  // namespace game
