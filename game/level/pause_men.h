#pragma once
// The alternative pause menu of levels that show the "Coins" balance: pause, resume, retry the
// scene, or leave for the garage scene.
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ui.h"

namespace game {

class PauseMen final : public engine::component {
public:
    engine::game_object* PauseMenu = nullptr;
    engine::ui_text* LoadingText = nullptr;  // "Please Wait..." while a scene loads
    engine::ui_text* AllScore = nullptr;
    std::string garageName = "Garage Bus";  // the scene Exit loads

    void Pause();
    void Resume();
    void Retry();
    void Exit();
};

}  // namespace game
