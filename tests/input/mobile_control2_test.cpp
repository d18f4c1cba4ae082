// The on-foot touch sticks through the UI pointer router, as fingers on a 1280 × 720 screen reach
// them: the stick geometry, the halves of the screen, the look that survives release, Shift.
#include <cmath>
#include <string>
#include <vector>

#include "engine/character_controller.h"
#include "engine/input_state.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"
#include "game/input/mobile_control2.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace {

using vehicletest::json;
using vehicletest::object;
using engine::vec2;
using engine::vec3;

// Sends finger presses, drags and releases through a real pointer router to a small scene: a
// walker with a camera, and a full-canvas panel holding two stick bases. A press moves the base of
// the touched half under the finger, and a drag is measured from that base into an input vector,
// which walks, turns or tilts the walker. Vectors and held flags are read straight after a pointer
// call, while heading, view and velocity are read once a frame has run. A half stays held until a
// finger is released over it.
constexpr float base_size = 200;  // each base is 200 × 200, its knob a third of that away at most

json rect(vec2 anchor_min, vec2 anchor_max, vec2 size) {
    return {{"type", "RectTransform"}, {"anchor_min", {anchor_min.x, anchor_min.y}}, {"anchor_max", {anchor_max.x, anchor_max.y}},
            {"size_delta", {size.x, size.y}}};
}
json stick(const std::string& name) {
    // Anchored at the middle of its base, so an anchored_position of (0, 0) is the knob at rest
    // and other values are its offset from there.
    json knob = {{"name", "Knob"}, {"components", json::array({rect({0.5f, 0.5f}, {0.5f, 0.5f}, {70, 70}), {{"type", "Image"}}})}};
    return {{"name", name},
            {"components", json::array({rect({0.5f, 0.5f}, {0.5f, 0.5f}, {base_size, base_size}), {{"type", "Image"}}})},
            {"children", json::array({knob})}};
}

class mobile_control2_test : public vehicletest::vehicle_fixture {
protected:
    void SetUp() override {
        vehicle_fixture::SetUp();
        // Anchors from (0, 0) to (1, 1) with no extra size stretch the panel over the whole
        // canvas, so presses far from either stick still land on it although its image is fully
        // transparent.
        json panel = {{"name", "OnFoot"},
                      {"components", json::array({rect({0, 0}, {1, 1}, {0, 0}), {{"type", "Image"}, {"color", {1, 1, 1, 0}}},
                                                  {{"type", "MobileControl2"}, {"player", "Walker"}}})},
                      {"children", json::array({stick("AnalogLeft"), stick("LookDirection")})}};
        json canvas = {{"name", "Canvas"},
                       {"components", json::array({{{"type", "Canvas"}}, rect({0, 0}, {1, 1}, {0, 0})})},
                       {"children", json::array({panel})}};
        // The body and its camera are separate objects because the tests read the turn from Walker
        // and the tilt from the local rotation of Walker/Camera.
        json walker = object("Walker", {0, 0.05f, 0}, json::array({{{"type", "CharacterController"}}, {{"type", "CharacterControl"}}}),
                             json::array({object("Camera", {0, 1.6f, 0}, json::array({{{"type", "Camera"}}}))}));
        start(json::array({vehicletest::ground(), walker, canvas}));
        frames(2);
    }

    game::MobileControl2& sticks() { return *scene().find("Canvas/OnFoot")->get_component<game::MobileControl2>(); }
    engine::scene& scene() { return *rt_->active_scene(); }
    engine::rect_transform& knob(const char* base) {
        return *scene().find(std::string("Canvas/OnFoot/") + base + "/Knob")->get_component<engine::rect_transform>();
    }
    vec2 base_centre(const char* base) {
        auto r = scene().find(std::string("Canvas/OnFoot/") + base)->get_component<engine::rect_transform>()->screen_rect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    float heading() { return scene().find("Walker")->local_euler_angles().y; }

    void down(vec2 p, int finger = 0) { router.press(scene(), finger, p); }
    void move(vec2 p, int finger = 0) { router.move(scene(), finger, p); }
    void up(vec2 p, int finger = 0) { router.release(scene(), finger, p); }

    engine::ui_pointer_router router;
};

void expect_vec(vec3 got, vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(mobile_control2_test, movement_stick_geometry_for_a_table_of_touches) {
    struct touch_case {
        const char* what;
        vec2 to;      // where the finger moves after landing at (300, 200)
        vec3 input;
        vec2 knob;
    };
    const float third = base_size / 3;
    const float diagonal = std::sqrt(0.5f);
    // Input is the drag divided by half the base width, 100. Dragging 50 up gives 0.5 and puts the
    // knob at 0.5 × 66.7 = 33.3. Longer drags are cut to length 1 with their direction kept: (100,
    // 100) gives (1, 1), then (0.71, 0.71), and (300, 300) ends at the same place.
    const std::vector<touch_case> cases = {
        {"under the pivot", {300, 200}, {0, 0, 0}, {0, 0}},
        {"half a width right", {400, 200}, {1, 0, 0}, {third, 0}},
        {"a quarter up", {300, 250}, {0, 0, 0.5f}, {0, third / 2}},
        {"half a height down", {300, 100}, {0, 0, -1}, {0, -third}},
        {"far left, capped", {20, 200}, {-1, 0, 0}, {-third, 0}},
        {"far up and right, capped", {400, 300}, {diagonal, 0, diagonal}, {third * diagonal, third * diagonal}},
        {"far beyond a corner", {600, 500}, {diagonal, 0, diagonal}, {third * diagonal, third * diagonal}},
    };
    for (const touch_case& c : cases) {
        SCOPED_TRACE(c.what);
        down({300, 200});
        vec2 centre = base_centre("AnalogLeft");
        EXPECT_NEAR(centre.x, 300, 1e-3f);
        EXPECT_NEAR(centre.y, 200, 1e-3f);
        expect_vec(sticks().inputVectorAnalogic, {0, 0, 0});
        move(c.to);
        expect_vec(sticks().inputVectorAnalogic, c.input);
        EXPECT_LE(engine::length(sticks().inputVectorAnalogic), 1.0f + 1e-6f);
        EXPECT_NEAR(knob("AnalogLeft").anchored_position.x, c.knob.x, 1e-3f);
        EXPECT_NEAR(knob("AnalogLeft").anchored_position.y, c.knob.y, 1e-3f);
        EXPECT_TRUE(sticks().toqueAnalogic);
        // The release also readies the next case, since a half that is still held ignores a new
        // press.
        up(c.to);
        expect_vec(sticks().inputVectorAnalogic, {0, 0, 0});
        EXPECT_EQ(knob("AnalogLeft").anchored_position.x, 0);
        EXPECT_EQ(knob("AnalogLeft").anchored_position.y, 0);
        EXPECT_FALSE(sticks().toqueAnalogic);
    }
}

// The comparison is strict: on a width of 1280 the split is 640, which itself belongs to the left
// half, while 640.5 is already right. The second press uses another finger so that both sticks are
// held at once.
TEST_F(mobile_control2_test, the_halves_split_at_half_the_screen_width_rounded_down) {
    EXPECT_FALSE(sticks().right_half(640));
    EXPECT_TRUE(sticks().right_half(640.5f));
    down({640, 300});
    EXPECT_TRUE(sticks().toqueAnalogic);
    EXPECT_FALSE(sticks().toqueLook);
    down({641, 300}, 1);
    EXPECT_TRUE(sticks().toqueLook);
}

// The look vector gives an angle, not a turning rate: 180 degrees times x, added to the heading at
// the press. The first drag of 100 gives 180, and the second, of 50, adds 90 to reach 270.
TEST_F(mobile_control2_test, look_turns_the_body_and_survives_release_and_the_next_press_starts_there) {
    const float start = heading();
    down({900, 400});
    move({1000, 400});  // full right
    frames(1);
    EXPECT_NEAR(std::fmod(heading() - start + 360, 360), 180, 0.01f);
    up({1000, 400});
    expect_vec(sticks().inputVectorLook, {1, 0, 0});
    EXPECT_FALSE(sticks().toqueLook);
    // The vector stays at full right after the release, so extra frames would show a heading that
    // kept on turning.
    frames(2);
    EXPECT_NEAR(std::fmod(heading() - start + 360, 360), 180, 0.01f);
    down({900, 400});
    frames(1);
    EXPECT_NEAR(std::fmod(heading() - start + 360, 360), 180, 0.01f);  // no jump
    move({950, 400});
    frames(1);
    EXPECT_NEAR(std::fmod(heading() - start + 360, 360), 270, 0.01f);
}

TEST_F(mobile_control2_test, pitch_adds_up_over_strokes_without_a_clamp) {
    // Each full upward stroke tilts the head 60 degrees further up from where the last one left it.
    const float half = std::sqrt(3.0f) / 2;
    // At 60 degrees the view is (0, sin 60, cos 60) = (0, 0.87, 0.5). At 120 degrees the height is
    // the same but z is -0.5: the head has gone past straight up and looks backwards, which a
    // clamp would prevent.
    const vec3 views[] = {{0, half, 0.5f}, {0, half, -0.5f}};
    for (int stroke = 0; stroke < 2; ++stroke) {
        SCOPED_TRACE("stroke " + std::to_string(stroke + 1));
        down({900, 400});
        move({900, 500});  // full up
        frames(1);
        vec3 view = engine::rotate(scene().find("Walker/Camera")->local_rotation(), {0, 0, 1});
        expect_vec(view, views[stroke], 1e-3f);
        up({900, 500});
    }
}

// Holding belongs to the half, not to the finger. Finger 1 does not move the base to (500, 400),
// yet its drag to (400, 200) is measured from the base at (300, 200): 100 to the right, full
// input.
TEST_F(mobile_control2_test, a_second_finger_on_a_held_half_is_ignored_at_the_press_but_drives_with_its_drags) {
    down({300, 200}, 0);
    down({500, 400}, 1);
    vec2 centre = base_centre("AnalogLeft");
    EXPECT_NEAR(centre.x, 300, 1e-3f);
    EXPECT_NEAR(centre.y, 200, 1e-3f);
    move({400, 200}, 1);
    expect_vec(sticks().inputVectorAnalogic, {1, 0, 0});
}

TEST_F(mobile_control2_test, a_finger_crossing_the_midline_drives_and_releases_the_other_stick) {
    // This tap only places the look base, which stays there after the release. The later drag to
    // (1100, 400) is then 100 right of it, full input.
    down({1000, 400}, 1);  // the look base lands at (1000, 400)
    up({1000, 400}, 1);
    down({600, 300}, 0);
    EXPECT_TRUE(sticks().toqueAnalogic);
    move({1100, 400}, 0);  // now over the right half: the look stick, from its base
    expect_vec(sticks().inputVectorLook, {1, 0, 0});
    up({1100, 400}, 0);
    EXPECT_FALSE(sticks().toqueLook);
    EXPECT_TRUE(sticks().toqueAnalogic);  // held until a release on its own half
    down({300, 300}, 2);
    EXPECT_NEAR(base_centre("AnalogLeft").x, 600, 1e-3f);  // still held: the press is ignored
    // Finger 2 never took the stick, but its release over the left half frees it, because the
    // place of the release decides which stick is let go.
    up({300, 300}, 2);
    EXPECT_FALSE(sticks().toqueAnalogic);
}

TEST_F(mobile_control2_test, walks_at_speed_and_twice_that_with_left_shift) {
    auto* walker = scene().find("Walker")->get_component<engine::character_controller>();
    down({300, 200});
    move({300, 300});  // full forward
    frames(1);
    EXPECT_NEAR(engine::length(walker->requested_velocity()), 10, 1e-4f);
    rt_->input().press("left shift");
    frames(1);
    EXPECT_NEAR(engine::length(walker->requested_velocity()), 20, 1e-4f);
    rt_->input().release("left shift");
    // At the normal speed of 10 and 0.02 s a frame, 30 frames cover about 6 units, so the bound of
    // 3 leaves room for a slower start.
    frames(30);
    EXPECT_GT(scene().find("Walker")->position().z, 3);
}

TEST_F(mobile_control2_test, the_mouse_and_the_look_stick_take_turns_instead_of_undoing_each_other) {
    const float start = heading();
    // Adding 720 before the remainder keeps the result from 0 up to 360 even when the heading has
    // wrapped round below its start.
    auto turned = [&] { return std::fmod(heading() - start + 720, 360); };
    down({900, 400});
    move({950, 400});  // half right: 90 degrees
    frames(1);
    EXPECT_NEAR(turned(), 90, 0.01f);
    up({950, 400});
    rt_->input().set_axis("Mouse X", 10);  // 10 x 100 x 0.02 s = 20 degrees in one frame
    frames(1);
    rt_->input().set_axis("Mouse X", 0);
    // The axis is back at zero, so these frames check that the look vector left from the stroke
    // does not pull the heading back from 110 to 90.
    frames(3);
    EXPECT_NEAR(turned(), 110, 0.01f) << "the stick's held look gave way to the mouse";
    down({900, 400});
    frames(1);
    EXPECT_NEAR(turned(), 110, 0.01f) << "the next look press starts from the mouse's heading";
}

}  // namespace
