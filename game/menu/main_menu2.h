#pragma once
// For scenes that only load another scene by name or quit.
#include <string>

#include "engine/component.h"

namespace game {

class MainMenu2 final : public engine::component {
public:
    engine::game_object* Loading = nullptr;  // shown while the scene loads

    void LoadLevel(std::string scene_name);
    void Exit();
};

}  // namespace game
