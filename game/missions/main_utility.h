#pragma once
// The parking menus' helper: the first start's defaults for the per-type level lists (first level
// and first vehicle of each type, the starting "Coins"), small button operations, and two
// developer keys: H erases the store, E adds 14000 "Coins".
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class MainUtility final : public engine::component {
public:
    engine::game_object* Loading = nullptr;
    int startingScore = 0;
    int xx = 1280, yy = 720;  // the screen resolution set at creation

    void on_created() override;
    void on_update() override;

    void Exit();
    void SetTrue(engine::game_object* target);
    void SetFalse(engine::game_object* target);
    void ToggleObject(engine::game_object* target);
    void LoadLevel(std::string name);
    void OpenURL(std::string val);
};

}  // namespace game
