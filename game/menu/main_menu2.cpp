#include "game/menu/main_menu2.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"

namespace game {

void MainMenu2::LoadLevel(std::string scene_name) {
    if (Loading) Loading->set_active(true);
    scenes().load(scene_name);
}

void MainMenu2::Exit() { app().quit(); }

}  // namespace game
