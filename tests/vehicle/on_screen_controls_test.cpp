// The on-screen driving controls without a window: the layout of each mode, and presses, drags
// and releases of mouse and fingers turned into the touch state the vehicle reads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicle/on_screen_controls.h"

namespace {

using platform::driving_controls;
using platform::on_screen_controls;
using control = on_screen_controls::control;

// The same screen size goes to layout_for and to each pointer and paint call, so rectangles taken
// from the layout are in the pixels the controls test against.
constexpr int W = 1280, H = 720;

engine::vec2 centre(const on_screen_controls::rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Wires one on_screen_controls to the fixture's own mode, visibility and touch state, so a test
// presses at points taken from layout and reads the result in state. The callbacks capture this
// and read the members at call time, so setting shown later takes effect at once. The copy in
// layout does not follow: changing mode needs use().
class OnScreenControlsTest : public ::testing::Test {
protected:
    // SetUp has already called this for the touch buttons, so a test calling it again switches
    // mode. It neither lets go of held pointers nor resets state; switch before pressing anything.
    void use(driving_controls m) {
        mode = m;
        controls.mode = [this] { return mode; };
        controls.shown = [this] { return shown; };
        controls.state = &state;
        layout = on_screen_controls::layout_for(m, W, H);
    }
    void SetUp() override { use(driving_controls::touch_buttons); }
    // The result tells whether the controls took the press; false leaves it to the game. The
    // pointer id ties later moves and the release to that press.
    bool down(int pointer, engine::vec2 p) { return controls.pointer_down(pointer, p, W, H); }
    void move(int pointer, engine::vec2 p) { controls.pointer_move(pointer, p, W, H); }
    void up(int pointer, engine::vec2 p) { controls.pointer_up(pointer, p, W, H); }
    // A point on the wheel's rim at a clock angle: 0 at the top, positive clockwise.
    engine::vec2 rim(float degrees) const {
        // Clock degrees become a mathematical angle by 90 - degrees, with y growing upward: 0
        // gives 90, straight above the hub, and 90 gives 0, to its right. The radius of 0.4 widths
        // is four fifths of the way from hub to edge, so the point is inside the disc.
        engine::vec2 c = centre(layout.wheel);
        float r = layout.wheel.width * 0.4f, a = (90 - degrees) * 3.14159265f / 180;
        return {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    }

    driving_controls mode = driving_controls::touch_buttons;
    bool shown = true;
    platform::touch_driving_state state;
    on_screen_controls controls;
    on_screen_controls::layout layout;
};

// Each control in present must be laid out on screen and clear of the others; each one in absent
// must have no place in that mode.
struct mode_case {
    driving_controls mode;
    std::vector<control> present, absent;
};

class OnScreenLayoutTest : public OnScreenControlsTest, public ::testing::WithParamInterface<mode_case> {};

TEST_P(OnScreenLayoutTest, EachModeHasItsControlsOnScreenWithoutOverlaps) {
    use(GetParam().mode);
    for (control c : GetParam().present) {
        // Stops the case here if the control is missing, before its rectangle is asked for and
        // compared.
        ASSERT_TRUE(layout.has(c));
        auto r = layout.of(c);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, W);
        EXPECT_LE(r.y + r.height, H);
        for (control o : GetParam().present) {
            // A rectangle overlaps itself, so it is not compared with itself.
            if (o == c) continue;
            auto q = layout.of(o);
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis. Shared edges are allowed: one spanning x 0 to 100 is apart from one starting
            // at 100.
            bool apart = r.x + r.width <= q.x || q.x + q.width <= r.x || r.y + r.height <= q.y || q.y + q.height <= r.y;
            EXPECT_TRUE(apart);
        }
    }
    for (control c : GetParam().absent) EXPECT_FALSE(layout.has(c));
}

// The joystick case lists nothing as present, so the overlap loop does no work there and only the
// absence of the pedals, steering buttons and wheel is checked.
INSTANTIATE_TEST_SUITE_P(
    Modes, OnScreenLayoutTest,
    ::testing::Values(mode_case{driving_controls::touch_buttons, {control::gas, control::brake, control::left, control::right}, {control::wheel}},
                      mode_case{driving_controls::tilt, {control::gas, control::brake}, {control::left, control::right, control::wheel}},
                      mode_case{driving_controls::steering_wheel, {control::gas, control::brake, control::wheel}, {control::left, control::right}},
                      mode_case{driving_controls::joystick, {}, {control::gas, control::brake, control::left, control::right, control::wheel}}));

struct hold_case {
    driving_controls mode;
    control button;
    // A pointer to member lets one test body read whichever flag belongs to the button.
    bool platform::touch_driving_state::*flag;
};

class OnScreenHoldTest : public OnScreenControlsTest, public ::testing::WithParamInterface<hold_case> {};

TEST_P(OnScreenHoldTest, HoldingAButtonSetsItsFlagAndReleasingClearsIt) {
    use(GetParam().mode);
    auto p = centre(layout.of(GetParam().button));
    ASSERT_TRUE(down(-1, p));
    EXPECT_TRUE(state.*GetParam().flag);
    // Sliding about while held keeps it pressed.
    move(-1, {p.x + 3, p.y - 3});
    EXPECT_TRUE(state.*GetParam().flag);
    // The release is reported at the first point, not the last one moved to; the flag must clear
    // all the same.
    up(-1, p);
    EXPECT_FALSE(state.*GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OnScreenHoldTest,
                         ::testing::Values(hold_case{driving_controls::touch_buttons, control::gas, &platform::touch_driving_state::gas},
                                           hold_case{driving_controls::touch_buttons, control::brake, &platform::touch_driving_state::brake},
                                           hold_case{driving_controls::touch_buttons, control::left, &platform::touch_driving_state::left},
                                           hold_case{driving_controls::touch_buttons, control::right, &platform::touch_driving_state::right},
                                           hold_case{driving_controls::tilt, control::gas, &platform::touch_driving_state::gas},
                                           hold_case{driving_controls::steering_wheel, control::brake, &platform::touch_driving_state::brake}));

// The flag has to follow the set of pointers on the button, not the latest event: after finger 0
// lifts, finger 1 still holds the gas. Finger 2 shows that releases on one button leave another
// alone.
TEST_F(OnScreenControlsTest, TwoFingersOnOneButtonKeepItDownUntilBothLetGo) {
    auto gas = centre(layout.gas);
    auto left = centre(layout.left);
    ASSERT_TRUE(down(0, gas));
    ASSERT_TRUE(down(1, gas));
    ASSERT_TRUE(down(2, left));
    EXPECT_TRUE(state.gas && state.left);
    up(0, gas);
    EXPECT_TRUE(state.gas);
    up(1, gas);
    EXPECT_FALSE(state.gas);
    EXPECT_TRUE(state.left);
}

TEST_F(OnScreenControlsTest, PressesBesideTheControlsGoToTheGame) {
    // The middle of the screen is free of buttons in this mode.
    EXPECT_FALSE(down(-1, {W / 2.0f, H / 2.0f}));
    EXPECT_EQ(controls.held_by(-1), control::none);
    EXPECT_FALSE(state.gas || state.brake || state.left || state.right);
}

TEST_F(OnScreenControlsTest, WithoutAVehicleNothingIsDrawnOrTakenAndHeldButtonsLetGo) {
    ASSERT_TRUE(down(-1, centre(layout.gas)));
    shown = false;
    std::vector<engine::overlay_shape> out;
    // This is the only call between hiding the controls and checking the gas flag, so painting
    // while hidden must itself let go of held buttons.
    controls.paint(W, H, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(state.gas);
    EXPECT_FALSE(down(0, centre(layout.brake)));
}

// The wheel is grabbed at the top, so its angle equals the clock angle of the pointer: 30, then
// -20 after a drag of 50 back. Letting go sets it to exactly 0.
TEST_F(OnScreenControlsTest, DraggingTheWheelTurnsItByTheDragsAngleAndLettingGoCentresIt) {
    use(driving_controls::steering_wheel);
    ASSERT_TRUE(down(-1, rim(0)));
    EXPECT_EQ(controls.held_by(-1), control::wheel);
    move(-1, rim(30));
    EXPECT_NEAR(state.wheel_angle, 30, 0.5f);
    move(-1, rim(-20));
    EXPECT_NEAR(state.wheel_angle, -20, 0.5f);
    up(-1, rim(-20));
    EXPECT_EQ(state.wheel_angle, 0);
}

TEST_F(OnScreenControlsTest, TheWheelTurnsPastHalfARoundButStopsAtItsLockEitherWay) {
    use(driving_controls::steering_wheel);
    state.wheel_lock = 270;
    ASSERT_TRUE(down(-1, rim(0)));
    // A point on the rim gives its angle only within one round, since rim(370) is rim(10), so
    // turns past half a round must be added up from small moves. The steps of 10 add up to 720,
    // but the wheel stops at 270.
    for (float a = 10; a <= 720; a += 10) move(-1, rim(a));
    EXPECT_NEAR(state.wheel_angle, 270, 0.5f);
    // From the lock, turning back takes effect at once.
    for (float a = 710; a >= 690; a -= 10) move(-1, rim(a));
    EXPECT_NEAR(state.wheel_angle, 240, 0.5f);
    // The first step repeats the current point and adds nothing. The rest turn back 1090 degrees
    // from 240, far past the opposite lock, so the angle ends at -270.
    for (float a = 690; a >= -400; a -= 10) move(-1, rim(a));
    EXPECT_NEAR(state.wheel_angle, -270, 0.5f);
}

TEST_F(OnScreenControlsTest, AWheelDraggedWhileAPedalIsHeldSteersAndDrivesTogether) {
    use(driving_controls::steering_wheel);
    ASSERT_TRUE(down(0, centre(layout.gas)));
    ASSERT_TRUE(down(1, rim(0)));
    move(1, rim(90));
    EXPECT_TRUE(state.gas);
    EXPECT_NEAR(state.wheel_angle, 90, 0.5f);
    // A press that starts off the wheel's disc (in its square's corner) does not grab it.
    up(1, rim(90));
    EXPECT_FALSE(down(2, {layout.wheel.x + 2, layout.wheel.y + 2}));
}

// Each mode draws its own controls and nothing of another's: named buttons for the pedals (and the
// steering buttons), and for the wheel a wheel whose spokes turn with it, not a round stick.
TEST_F(OnScreenControlsTest, EachModeDrawsItsOwnControlsAndTheWheelLooksLikeOne) {
    struct mode_case {
        driving_controls mode;
        std::vector<std::string> labels;
        bool wheel;
    };
    const std::vector<mode_case> cases = {
        {driving_controls::touch_buttons, {"GAS", "BRAKE", "LEFT", "RIGHT"}, false},
        {driving_controls::tilt, {"GAS", "BRAKE"}, false},
        {driving_controls::steering_wheel, {"GAS", "BRAKE"}, true},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        use(c.mode);
        state.wheel_lock = 450;
        std::vector<engine::overlay_shape> out;
        controls.paint(W, H, out);
        std::vector<std::string> labels;
        std::vector<engine::overlay_shape> discs;
        for (const auto& s : out) {
            if (s.what == engine::overlay_shape::kind::label) labels.push_back(s.text);
            if (s.what == engine::overlay_shape::kind::disc) discs.push_back(s);
        }
        // The comparison includes order, so the labels must be painted as listed, pedals before
        // steering buttons.
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(!discs.empty(), c.wheel);
        if (!c.wheel) continue;
        const engine::vec2 hub = centre(layout.wheel);
        // Every disc lies on the wheel; some stand left and right of the hub at its level (the
        // spokes of a wheel held straight), which a stick's knob never does.
        int left = 0, right = 0;
        for (const auto& d : discs) {
            // Half a pixel of slack allows for rounding.
            EXPECT_TRUE(d.area.x >= layout.wheel.x - 0.5f && d.area.x + d.area.width <= layout.wheel.x + layout.wheel.width + 0.5f);
            const engine::vec2 p = centre(d.area);
            // Within a pixel of the hub's height counts as level with it, and a tenth of the width
            // away keeps a disc at the hub itself from counting as a spoke.
            if (std::fabs(p.y - hub.y) < 1 && p.x < hub.x - layout.wheel.width * 0.1f) ++left;
            if (std::fabs(p.y - hub.y) < 1 && p.x > hub.x + layout.wheel.width * 0.1f) ++right;
        }
        EXPECT_GT(left, 0);
        EXPECT_GT(right, 0);
        // Turned a quarter round to the right, the left spoke points up.
        state.wheel_angle = 90;
        // Emptied so that only shapes of the turned wheel are counted.
        out.clear();
        controls.paint(W, H, out);
        int up_spoke = 0;
        for (const auto& s : out)
            if (s.what == engine::overlay_shape::kind::disc) {
                const engine::vec2 p = centre(s.area);
                // Above the hub means a larger y, and within a pixel of the hub's x means straight
                // above.
                if (std::fabs(p.x - hub.x) < 1 && p.y > hub.y + layout.wheel.width * 0.1f) ++up_spoke;
            }
        // A single disc above the hub, such as one on the rim, is not enough to pass as a spoke.
        EXPECT_GT(up_spoke, 1);
        // The state outlives the pass of the loop, so the wheel is put straight again for a case
        // that might follow.
        state.wheel_angle = 0;
    }
}

}  // namespace
