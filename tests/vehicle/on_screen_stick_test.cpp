// The joystick driving mode's on-screen stick: its place, the input a drag gives, and letting go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicle/on_screen_controls.h"

namespace {

using platform::driving_controls;
using platform::on_screen_controls;
using control = on_screen_controls::control;

constexpr int W = 1280, H = 720;

// One set of controls serves all the cases, so each presses at the centre, drags, paints and
// releases, and the next starts from a stick at rest. Both callbacks are read on each use, which
// lets the end of the test hide the stick through shown.
TEST(on_screen_stick, drags_on_the_stick_give_joystick_input_capped_at_the_rim_and_release_to_zero) {
    on_screen_controls controls;
    platform::touch_driving_state state;
    bool shown = true;
    controls.mode = [] { return driving_controls::joystick; };
    controls.shown = [&] { return shown; };
    controls.state = &state;
    const auto l = on_screen_controls::layout_for(driving_controls::joystick, W, H);
    ASSERT_TRUE(l.has(control::stick));
    for (control c : {control::gas, control::brake, control::left, control::right, control::wheel}) EXPECT_FALSE(l.has(c));
    EXPECT_LT(l.stick.x + l.stick.width, W / 2.0f) << "under the left thumb";
    const engine::vec2 c{l.stick.x + l.stick.width / 2, l.stick.y + l.stick.height / 2};
    // Half the width is the drag that gives full input; the cases below are measured in it.
    const float r = l.stick.width / 2;

    struct drag_case {
        engine::vec2 to;
        engine::vec2 input;
    };
    // A drag of (2r, 2r) is about 2.83r long. Capping its length to 1 while keeping its direction
    // gives sqrt(0.5), about 0.707, on each axis; capping each axis alone would give (1, 1).
    const float d = std::sqrt(0.5f);
    // Inside the rim the input is the offset over r, so r / 2 up gives 0.5; 3r to the left is
    // capped at -1.
    for (drag_case k : {drag_case{c, {0, 0}}, drag_case{{c.x, c.y + r / 2}, {0, 0.5f}}, drag_case{{c.x + r, c.y}, {1, 0}},
                        drag_case{{c.x - 3 * r, c.y}, {-1, 0}}, drag_case{{c.x + 2 * r, c.y + 2 * r}, {d, d}}}) {
        ASSERT_TRUE(controls.pointer_down(3, c, W, H));
        EXPECT_EQ(controls.held_by(3), control::stick);
        controls.pointer_move(3, k.to, W, H);
        EXPECT_NEAR(state.joystick.x, k.input.x, 1e-4f);
        EXPECT_NEAR(state.joystick.y, k.input.y, 1e-4f);
        std::vector<engine::overlay_shape> shapes;
        controls.paint(W, H, shapes);
        EXPECT_EQ(shapes.size(), 2u) << "base and knob";
        controls.pointer_up(3, k.to, W, H);
        EXPECT_EQ(state.joystick.x, 0);
        EXPECT_EQ(state.joystick.y, 0);
    }
    EXPECT_FALSE(controls.pointer_down(4, {W - 10.0f, 10}, W, H)) << "no pedals in this mode";
    shown = false;
    // The same point was accepted in each case above, so only shown can cause the refusal.
    EXPECT_FALSE(controls.pointer_down(5, c, W, H)) << "hidden while nobody drives";
}

}  // namespace
