#pragma once
// The vehicle package's choice of on-screen driving controls. The choice is the package's
// setting for the rest of the run: every switch in every scene sees the same one.
#include "engine/component.h"

namespace platform {

enum class driving_controls { touch_buttons = 0, tilt = 1, steering_wheel = 2, joystick = 3 };

class control_mode_switch final : public engine::component {
public:
    // Numbers outside 0..3 are refused with a warning; the choice stays.
    void select(int mode);
    static driving_controls selected() { return selected_; }
    static void reset_for_new_run() { selected_ = driving_controls::touch_buttons; }

private:
    static inline driving_controls selected_ = driving_controls::touch_buttons;
};

}  // namespace platform
