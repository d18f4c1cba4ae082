#pragma once
// The race vehicle package's race HUD, on the race scene's canvas: a start countdown that starts
// the race on every race car of the scene, then the player's car's speed, place, lap, lap times and
// its wrong-way and brake warnings, drawn with the scene's text controls.
//
// Scene fields: the text controls (any may be left out) and the two warning objects, which the
// HUD shows and hides. countdown is the seconds before the start.
#include <string>

#include "engine/component.h"

namespace engine {
class game_object;
class ui_text;
}  // namespace engine

namespace platform {

class race_vehicle;

class race_hud final : public engine::component {
public:
    float countdown = 3;
    engine::ui_text* speed_text = nullptr;
    engine::ui_text* lap_text = nullptr;
    engine::ui_text* time_text = nullptr;
    engine::ui_text* last_text = nullptr;
    engine::ui_text* best_text = nullptr;
    engine::ui_text* countdown_text = nullptr;
    engine::ui_text* finished_text = nullptr;
    engine::ui_text* position_text = nullptr;  // "2/4": the player's place, and how many race
    engine::game_object* wrong_way = nullptr;
    engine::game_object* brake_warning = nullptr;

    void on_update() override;

    bool started() const { return started_; }
    // "1:05.32"
    static std::string lap_time(float seconds);

private:
    void start_race();
    float left_ = -1;  // seconds to the start; below 0 before the first frame
    bool started_ = false;
    float go_left_ = 0;  // seconds "GO!" stays up
};

}  // namespace platform
