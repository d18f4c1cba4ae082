#pragma once
// The on-screen driving controls the window shows while a player vehicle is driven, for the
// selected control mode: touch buttons (gas, brake, left, right), tilt (gas and brake; steering
// from the device or the keyboard) or the steering wheel (a wheel turned by dragging, with gas and
// brake) or the joystick (a stick under the left thumb: up drives, down brakes and reverses,
// sideways steers). Presses, drags and releases of the mouse or of fingers write the shared touch
// state the vehicle reads.
#include <functional>
#include <map>

#include "engine/screen_overlay.h"
#include "platform/vehicle/control_mode_switch.h"
#include "platform/vehicle/driving_input.h"

namespace platform {

class on_screen_controls final : public engine::screen_overlay {
public:
    using rect = engine::rect_transform::rect;
    enum class control { none, gas, brake, left, right, wheel, stick };

    struct layout {
        rect gas{}, brake{}, left{}, right{}, wheel{}, stick{};  // an empty rect: not in this mode
        bool has(control c) const;
        const rect& of(control c) const;
    };
    static layout layout_for(driving_controls mode, int width, int height);

    // Defaults: shown while a player vehicle is active and its driver in it, the mode the switch selected, the shared state.
    on_screen_controls();
    std::function<bool()> shown;
    std::function<driving_controls()> mode;
    touch_driving_state* state = &touch_driving_state::shared();

    void paint(int width, int height, std::vector<engine::overlay_shape>& out) override;
    bool pointer_down(int pointer, engine::vec2 position, int width, int height) override;
    void pointer_move(int pointer, engine::vec2 position, int width, int height) override;
    void pointer_up(int pointer, engine::vec2 position, int width, int height) override;

    // What a pointer holds now.
    control held_by(int pointer) const;

private:
    struct hold {
        control what = control::none;
        float last_angle = 0;  // the pointer's direction from the wheel's centre, degrees
    };
    void apply(control c);
    void let_go_all();

    std::map<int, hold> holds_;
};

}  // namespace platform
