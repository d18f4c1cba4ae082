#pragma once
// A mission level's own record: the game time from the level's start to its finish (the HUD's
// finish panel coming up; paused time does not count) becomes the level's best time
// ("BestTime" + the scene's build index) when it beats the stored one or none is stored, and its
// stars ("LevelStar" + the build index) rise to what this finish earned: 3 within ParTime
// seconds, 2 within half as long again, 1 else. The main menu's level list shows both.
// RecordText, when set, shows "BEST " and the best time on the finish panel.
#include "engine/component.h"

namespace engine {
class game_object;
class ui_text;
}  // namespace engine

namespace game {

class LevelRecord final : public engine::component {
public:
    float ParTime = 60;
    engine::game_object* FinishPanel = nullptr;
    engine::ui_text* RecordText = nullptr;

    void on_update() override;

    int stars_for(float seconds) const;
    float elapsed() const { return elapsed_; }

private:
    float elapsed_ = 0;
    bool written_ = false;
};

}  // namespace game
