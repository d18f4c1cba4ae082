#pragma once
// The frame-rate display: "FPS :" and the last measured rate rounded to the nearest whole number
// (halves to the even one), refreshed about every 0.6 s; "Pause" while the game is paused. The
// label is drawn at x 5, y 40 (200 × 50) from the top left: into a Text on the same object when
// it has one.
#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace game {

// "FPS :46" for 45.5, "FPS :44" for 44.5.
std::string fps_label(float frames_per_second);

class Fps final : public engine::component {
public:
    struct text_style {
        int fontSize = 14;
        int depth = 0;  // the overlay's layer
    };
    std::string label;
    float count = 0;
    text_style guiStyle;

    void on_first_frame() override;
    void on_late_update() override;

private:
    engine::routine measure();
};

// Lets the game run as fast as it can: target frame rate 500 from the first frame.
class fpss final : public engine::component {
public:
    void on_first_frame() override;
};

}  // namespace game
