// Getting out of the vehicle and back in through the character/vehicle switcher and the level's
// door/walk button, the keyboard walker, the chase camera's drag area, key-pressed buttons and
// cursor images; on a car on real Bullet ground.
#include <cmath>
#include <string>

#include "engine/application.h"
#include "engine/character_controller.h"
#include "engine/input_state.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"
#include "game/cameras/truck_cam.h"
#include "game/input/camera_drag_area.h"
#include "game/input/cursor_script.h"
#include "game/input/hold_key.h"
#include "game/input/run_button.h"
#include "game/level/character_control.h"
#include "game/level/enter_exit_car.h"
#include "platform/character/character_vehicle_switcher.h"
#include "platform/vehicle/on_screen_controls.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace {

using vehicletest::box;
using vehicletest::json;
using vehicletest::object;
using engine::vec3;

// Builds one entry of a button's on_click list: the scene path of the object to call and the name
// of the method to run on it.
json call(const std::string& target, const std::string& op) { return json{{"target", target}, {"op", op}}; }
// The active flag decides whether the panel starts shown; the tests later read active_self to see
// which panel the switch left up.
json panel(const std::string& name, bool active) {
    return {{"name", name}, {"active", active}, {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}})}};
}

// Sets up a level around the car with a walker, a chase camera, a switcher and a canvas. A door
// press goes from the button to EnterExitCar, which asks the switcher to change sides and then
// sets the two panels. The tests read the outcome from the switcher's state (0 driving, 1 on foot)
// and from which objects are active.
class on_foot_test : public vehicletest::vehicle_fixture {
protected:
    // The car at the origin heading +z; walls (objects) may stand around it.
    void start_level(json walls = json::array()) {
        // Placed 20 m behind the car, so a walker found beside the car after getting out must have
        // been moved there by the switch.
        json walker = object("Walker", {0, 0.05f, -20},
                             json::array({{{"type", "CharacterController"}}, {{"type", "CharacterControl"}}}),
                             json::array({object("Camera", {0, 1.6f, 0}, json::array({{{"type", "Camera"}, {"depth", 2}}}))}));
        json chase = object("ChaseCam", {0, 3, -6}, json::array({{{"type", "Camera"}}}));
        // The switcher finds its walker and camera by name, so these strings must match the
        // objects built above.
        json switcher = object("Switcher", {}, json::array({{{"type", "CharacterVehicleSwitcher"}, {"character", "Walker"},
                                                              {"vehicle_camera", "ChaseCam"}}}));
        // The door can be worked in two ways that must end in the same switch: a click through
        // on_click, and the "e" key through RunButton. The panels are given by path and the
        // switcher by name, so renaming an object means changing it here too.
        json door = {{"name", "Door"},
                     {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Image"}},
                                                 {{"type", "Button"}, {"on_click", json::array({call("Canvas/Door", "EnterExitCarFunction")})}},
                                                 {{"type", "RunButton"}, {"keyPress", "e"}},
                                                 {{"type", "EnterExitCar"}, {"mobileControlPanel", "Canvas/OnFoot"},
                                                  {"carControlPanel", "Canvas/Driving"}, {"characterVehicleChanger", "Switcher"}}})}};
        // The panels start in the driving arrangement, matching state 0: Driving shown, OnFoot
        // hidden.
        json canvas = {{"name", "Canvas"},
                       {"components", json::array({{{"type", "Canvas"}}, {{"type", "RectTransform"}}})},
                       {"children", json::array({panel("OnFoot", false), panel("Driving", true), door})}};
        // The list is taken by value, so adding the level's own objects leaves the caller's list
        // as it was.
        walls.push_back(walker);
        walls.push_back(chase);
        walls.push_back(switcher);
        walls.push_back(canvas);
        start_vehicle(vehicletest::car, {}, {}, walls);
        seconds(1);  // settled on its wheels
    }
    // Also reaches inactive objects, which the tests need when they ask whether a hidden walker or
    // panel is active. The path is printed on a failed lookup.
    engine::game_object& find(const std::string& path) {
        engine::game_object* o = rt_->active_scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    platform::character_vehicle_switcher& switcher() { return *find("Switcher").get_component<platform::character_vehicle_switcher>(); }
    // Uses the button's own click, so the on_click wiring is tested too. No frame runs here, and
    // callers check the result straight away, so the switch must finish within the click.
    void press_door() { find("Canvas/Door").get_component<engine::ui_button>()->click(); }
    json wall(const std::string& name, vec3 at, vec3 size) { return object(name, at, json::array({box(size)})); }
};

TEST_F(on_foot_test, getting_out_stands_the_driver_beside_the_car_and_swaps_camera_controls_and_panels) {
    start_level();
    EXPECT_EQ(switcher().state, 0);
    EXPECT_FALSE(find("Walker").active_self());
    press_door();
    EXPECT_EQ(switcher().state, 1);
    EXPECT_TRUE(find("Walker").active_self());
    EXPECT_FALSE(find("ChaseCam").active_self());
    EXPECT_TRUE(find("Canvas/OnFoot").active_self());
    EXPECT_FALSE(find("Canvas/Driving").active_self());
    // Taken before any physics step, so it is the spot the switcher chose; it also serves as the
    // starting point for the walk below.
    vec3 at = find("Walker").position();
    EXPECT_LT(at.x, -1.2f);  // the driver's side: the car's left
    EXPECT_NEAR(at.z, vehicle().position().z, 0.5f);
    // Gives the character controller time to settle, so that height and grounding are read at
    // rest.
    seconds(1);
    EXPECT_NEAR(find("Walker").position().y, 0, 0.05f);
    EXPECT_TRUE(find("Walker").get_component<engine::character_controller>()->is_grounded());
    EXPECT_TRUE(rt_->app().cursor_locked());

    // The keyboard now walks the driver and leaves the car standing on its handbrake.
    rt_->input().set_axis("Vertical", 1);
    seconds(1);
    rt_->input().set_axis("Vertical", 0);
    // The same "Vertical" axis drives the car in other tests, so a speed near zero shows that the
    // car no longer listens to it. The absolute value covers rolling either way.
    EXPECT_LT(std::fabs(speed()), 1.0f);
    // At the walking speed of 6 a second covers about 6 m, which leaves a margin above the 4 asked
    // for here.
    EXPECT_GT(find("Walker").position().z, at.z + 4);
}

TEST_F(on_foot_test, the_driving_pedals_hide_while_the_driver_walks_and_a_held_run_key_goes_with_its_button) {
    start_level();
    // Not tied to any object of the level, so its answer has to come from state shared with the
    // switch.
    platform::on_screen_controls pedals;
    EXPECT_TRUE(pedals.shown());
    press_door();
    EXPECT_FALSE(pedals.shown()) << "the on-foot sticks take the screen";
    // HoldKey sits on the panel itself, so hiding the panel also disables the component while its
    // key is down.
    auto& run = find("Canvas/OnFoot").add_component<game::HoldKey>();
    run.Press();
    EXPECT_TRUE(rt_->input().key("left shift"));
    find("Canvas/OnFoot").set_active(false);  // getting back in hides the panel mid-press
    // Nobody can let go of a hidden button, so without this release the run key would stay held
    // after the driver is back in the car.
    EXPECT_FALSE(rt_->input().key("left shift"));
    press_door();
    EXPECT_TRUE(pedals.shown());
}

TEST_F(on_foot_test, getting_out_takes_the_first_free_side_and_stays_in_without_room) {
    // The wall is centred 1.6 m to the left and runs along the car, covering the spot where the
    // driver would otherwise stand. The switcher must then pick the right side, where x is
    // positive.
    start_level(json::array({wall("LeftWall", {-1.6f, 1, 0}, {0.6f, 2, 10})}));
    press_door();
    EXPECT_EQ(switcher().state, 1);
    EXPECT_GT(find("Walker").position().x, 1.2f);
}

TEST_F(on_foot_test, boxed_in_the_driver_stays_in_and_the_panels_stay_as_they_were) {
    // Walls on all four sides leave no free spot, whichever sides the switcher tries.
    start_level(json::array({wall("LeftWall", {-1.6f, 1, 0}, {0.6f, 2, 12}), wall("RightWall", {1.6f, 1, 0}, {0.6f, 2, 12}),
                             wall("BackWall", {0, 1, -3.3f}, {4, 2, 0.6f}), wall("FrontWall", {0, 1, 3.3f}, {4, 2, 0.6f})}));
    // Cleared so that the message looked for below can only come from this press.
    engine::debug_log::clear();
    press_door();
    EXPECT_EQ(switcher().state, 0);
    EXPECT_FALSE(find("Walker").active_self());
    EXPECT_TRUE(find("ChaseCam").active_self());
    EXPECT_TRUE(find("Canvas/Driving").active_self());
    EXPECT_NE(log_text().find("no room beside"), std::string::npos) << log_text();
    // A state the switcher never sets leaves the panels alone.
    switcher().state = 7;
    // With both panels hidden, a press that treated 7 as either driving or on foot would show one
    // of them and fail the checks.
    find("Canvas/Driving").set_active(false);
    press_door();
    EXPECT_FALSE(find("Canvas/Driving").active_self());
    EXPECT_FALSE(find("Canvas/OnFoot").active_self());
}

TEST_F(on_foot_test, getting_in_needs_a_vehicle_within_reach) {
    start_level();
    press_door();
    // With a body half-width of 0.9 m, this leaves about 7 m between walker and car, too far to
    // get in.
    find("Walker").set_position({-8, 0.05f, 0});
    seconds(0.5f);
    press_door();
    EXPECT_EQ(switcher().state, 1);
    EXPECT_TRUE(find("Walker").active_self());
    // 2.2 m from the car's middle is about 1.3 m from its side, which is within reach.
    find("Walker").set_position({-2.2f, 0.05f, 0});
    seconds(0.5f);
    rt_->input().press("e");  // the door button's key
    // RunButton looks at the key during a frame, so one must run between press and release.
    frames(1);
    rt_->input().release("e");
    EXPECT_EQ(switcher().state, 0);
    EXPECT_FALSE(find("Walker").active_self());
    EXPECT_TRUE(find("ChaseCam").active_self());
    EXPECT_TRUE(find("Canvas/Driving").active_self());
    EXPECT_FALSE(find("Canvas/OnFoot").active_self());
    EXPECT_FALSE(rt_->app().cursor_locked());
    // And it drives again from the controls.
    rt_->input().set_axis("Vertical", 1);
    seconds(2);
    rt_->input().set_axis("Vertical", 0);
    EXPECT_GT(speed(), 5);
}

TEST_F(on_foot_test, distance_to_the_body_is_measured_from_the_chassis_box) {
    start_level();
    const auto& car = controller();
    // The centre of the collider, not the origin of the vehicle, since the box may sit off the
    // origin.
    vec3 middle = vehicle().transform_point(vehicle().get_component<engine::box_collider>()->center);
    // A point inside the box counts as distance 0, not as a negative depth.
    EXPECT_NEAR(platform::character_vehicle_switcher::distance_to_body(car, middle), 0, 1e-4f);
    vec3 side = middle - vehicle().right() * 3.0f;
    // 3 m out from the centre, less the box's half-width of 0.9 m, gives 2.1 m.
    EXPECT_NEAR(platform::character_vehicle_switcher::distance_to_body(car, side), 3.0f - 0.9f, 0.05f);
}

TEST_F(on_foot_test, the_keyboard_walker_runs_with_shift_and_its_pitch_is_clamped_but_not_its_sum) {
    start_level();
    press_door();
    seconds(0.5f);
    auto& walker = *find("Walker").get_component<engine::character_controller>();
    auto& control = *find("Walker").get_component<game::CharacterControl>();
    rt_->input().set_axis("Vertical", 1);
    frames(1);
    EXPECT_NEAR(engine::length(walker.requested_velocity()), 6, 1e-4f);
    rt_->input().press("left shift");
    frames(1);
    // Shift multiplies the walking speed by 1.4: 6 becomes 8.4.
    EXPECT_NEAR(engine::length(walker.requested_velocity()), 8.4f, 1e-4f);
    rt_->input().release("left shift");
    rt_->input().set_axis("Vertical", 0);

    // Down far past the limit: 100 degrees a frame at 0.02 s and sensitivity 100 for "Mouse Y" = -50.
    rt_->input().set_axis("Mouse Y", -50);
    frames(2);  // pitch sum 200, view at 70
    rt_->input().set_axis("Mouse Y", 25);
    frames(2);  // sum 100: still at the limit
    // Each frame at 25 takes off 25 * 100 * 0.02 = 50 degrees, so the sum goes 200, 150, 100. Had
    // the sum been clamped at 70, it would be far lower by now.
    EXPECT_NEAR(control.pitch(), 100, 1e-3f);
    vec3 view = engine::rotate(find("Walker/Camera").local_rotation(), {0, 0, 1});
    // Forward tilted down by an angle has a y of minus its sine, here about -0.94 for the limit of
    // 70 degrees.
    EXPECT_NEAR(view.y, -std::sin(70 * 3.14159265f / 180), 1e-3f);
    rt_->input().set_axis("Mouse Y", 37.5f);
    // 37.5 * 100 * 0.02 = 75, and 100 - 75 = 25, back inside the limit.
    frames(1);  // sum 25: the view follows again
    rt_->input().set_axis("Mouse Y", 0);
    view = engine::rotate(find("Walker/Camera").local_rotation(), {0, 0, 1});
    EXPECT_NEAR(view.y, -std::sin(25 * 3.14159265f / 180), 1e-3f);
}

TEST_F(on_foot_test, the_drag_area_finds_the_chase_camera_after_two_seconds) {
    start_level();
    engine::game_object& area = rt_->active_scene()->create_object("DragArea", &find("Canvas"));
    area.add_component<engine::rect_transform>();
    auto& drag = area.add_component<game::CameraDragArea>();
    // Added after the level has started, so the drag area has to search for it instead of having
    // it wired in.
    auto& cam = find("ChaseCam").add_component<game::TruckCam>();
    frames(2);
    engine::pointer_event e;
    e.delta = {100, 0};
    // Two frames are far short of two seconds: the drag is noted as pressing, but there is no
    // camera yet to turn.
    drag.on_drag(e);
    EXPECT_TRUE(drag.isPressing);
    EXPECT_EQ(drag.chaseCamera, nullptr);
    EXPECT_EQ(cam.orbitX, 0);
    seconds(2);
    ASSERT_EQ(drag.chaseCamera, &cam);
    drag.on_drag(e);
    EXPECT_NE(cam.orbitX, 0);
    drag.on_pointer_up(e);
    EXPECT_FALSE(drag.isPressing);
}

TEST_F(on_foot_test, key_pressed_buttons_fire_only_for_their_key) {
    start_level();
    auto* run = find("Canvas/Door").get_component<game::RunButton>();
    // An empty key name must match nothing, so pressing "e" leaves the driver in.
    run->keyPress = "";
    rt_->input().press("e");
    frames(1);
    rt_->input().release("e");
    EXPECT_EQ(switcher().state, 0);
    run->keyPress = "e";
    rt_->input().press("f");
    frames(1);
    rt_->input().release("f");
    EXPECT_EQ(switcher().state, 0);
    rt_->input().press("e");
    frames(1);
    EXPECT_EQ(switcher().state, 1);
    // Three frames is an odd number on purpose of the check: if a held key switched on every
    // frame, three more switches would end at state 0, while an even number would come back to 1
    // and hide it.
    frames(3);  // held, not pressed again
    rt_->input().release("e");
    EXPECT_EQ(switcher().state, 1);
}

TEST_F(on_foot_test, the_cursor_changes_over_the_collider_and_over_controls) {
    start_level();
    engine::game_object& sign = rt_->active_scene()->create_object("Sign");
    sign.set_position({0, 3, 0});
    sign.add_component<engine::box_collider>().size = {2, 2, 2};
    auto& cursor = sign.add_component<game::CursorScript>();
    cursor.Default = "cursor_arrow";
    cursor.Over = "cursor_hand";
    cursor.OverUI = "cursor_point";
    find("ChaseCam").tag = "MainCamera";
    // Level with the sign and 10 m behind it, looking along +z, so the middle of the screen hits
    // the box and the corner at (5, 5) misses it.
    find("ChaseCam").set_position({0, 3, -10});
    find("ChaseCam").set_rotation({});
    const float w = static_cast<float>(rt_->app().screen_width()), h = static_cast<float>(rt_->app().screen_height());
    rt_->input().set_pointer({5, 5}, false);
    frames(2);
    EXPECT_EQ(rt_->app().cursor_image(), "cursor_arrow");
    rt_->input().set_pointer({w / 2, h / 2}, false);
    frames(1);
    EXPECT_EQ(rt_->app().cursor_image(), "cursor_hand");
    rt_->input().set_pointer({5, 5}, false);
    frames(1);
    EXPECT_EQ(rt_->app().cursor_image(), "cursor_arrow");
    // Entering a control changes the image at once, without waiting for a frame.
    cursor.OnUIEnter();
    EXPECT_EQ(rt_->app().cursor_image(), "cursor_point");
    // The pointer is still in the corner, off the collider, so this frame shows that the per-frame
    // collider check does not put the arrow back while a control is under the pointer.
    frames(1);
    EXPECT_EQ(rt_->app().cursor_image(), "cursor_point");
    cursor.OnUIExit();
    EXPECT_EQ(rt_->app().cursor_image(), "cursor_arrow");
}

}  // namespace
