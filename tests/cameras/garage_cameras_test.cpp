// The garage and menu cameras on a small scene of the test's own.
#include <gtest/gtest.h>

#include "engine/post_effects.h"

#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/cameras/camera_load_options.h"
#include "game/cameras/camera_move.h"
#include "game/cameras/camera_zoom.h"
#include "game/cameras/car_container_animation.h"
#include "game/cameras/garage_camera.h"
#include "game/cameras/switch_camera_position.h"
#include "game/menu/main_menu.h"
#include "tests/garage/tuning_test_support.h"

namespace garagetest {
namespace {

namespace keys = game::keys;

// Takes the node by value and returns the changed copy, so a node() result can be placed inline.
json at_position(json o, float x, float y, float z) {
    o["position"] = json::array({x, y, z});
    return o;
}

json cameras_scene() {
    json spots = json::array();
    // Spot i stands at x = 10 * i, so spot 0 at (0, 1, 0) is home and x alone tells which spot the
    // camera has reached.
    for (int i = 0; i < 5; ++i) spots.push_back(at_position(node("Spot" + std::to_string(i)), static_cast<float>(i * 10), 1, 0));
    // The menu and the spot switcher share one object, and "mainMenu" names that same object;
    // through it the switcher sets and clears the menu's isUpgrade flag. The spots and look
    // targets are parallel arrays of five.
    json menu_camera = node("MenuCamera", json::array(), json::array({
        {{"type", "Camera"}},
        {{"type", "MainMenu"}},
        {{"type", "SwitchCameraPosition"},
         {"camtargetPOS", json::array({"Spots/Spot0", "Spots/Spot1", "Spots/Spot2", "Spots/Spot3", "Spots/Spot4"})},
         {"mainMenu", "MenuCamera"}, {"sSpeed", 5}, {"lookTarget", json::array({"Car", "Car", "Car", "Car", "Car"})}}}));
    // The field of view starts at 60, apart from both zoom values tested below (45 and 30), so
    // reaching 45 shows the zoom at work.
    json garage_camera = node("GarageCamera", json::array(), json::array({
        {{"type", "Camera"}, {"field_of_view", 60}},
        {{"type", "GarageCamera"}, {"target", "Car"}, {"camPosition", json::array({json::array({0, 2, -8}), json::array({5, 2, 0}), json::array({0, 5, 8})})}},
        {{"type", "CameraZoom"}},
        {{"type", "BloomEffect"}},
        {{"type", "CameraLoadOptions"}, {"Bloom", "GarageCamera"}}}));
    json orbit = at_position(node("Orbit", json::array(), json::array({{{"type", "Camera"}}, {{"type", "CameraMove"}}})), 0, 3, -6);
    orbit["tag"] = "Camera4";
    json car = node("Car");
    car["tag"] = "Player";
    json table = node("Table", json::array(), json::array({{{"type", "CarContainerAnimation"}}}));
    return json{{"objects", json::array({node("Spots", spots), menu_camera, garage_camera, orbit, car, table})}};
}

class GarageCamerasTest : public garage_fixture {
protected:
    template <class T>
    T& on(const std::string& path) const {
        // Neither lookup is checked: the path and the component must exist in the started scene.
        return *at(path)->get_component<T>();
    }
};

TEST_F(GarageCamerasTest, MenuCameraCyclesTheCloseUpsAndGoesHomeAtOnceClearingTheMenusFlag) {
    start({}, cameras_scene());
    frames(2);
    auto& sw = on<game::SwitchCameraPosition>("MenuCamera");
    auto& menu = on<game::MainMenu>("MenuCamera");
    EXPECT_FALSE(sw.isUpgrade);
    EXPECT_FALSE(menu.isUpgrade);
    EXPECT_EQ(at("MenuCamera")->position(), (engine::vec3{0, 1, 0})) << "the first frame jumps home";
    std::vector<int> spots;
    // No frame runs between the switches, so the index and the menu's flag must change inside
    // SwitchCamera itself. The cycle 1, 2, 3, 4, 1 leaves out 0; home is reached through
    // SetCameraTarget(0).
    for (int i = 0; i < 5; ++i) {
        sw.SwitchCamera();
        spots.push_back(sw.globalnum);
        EXPECT_TRUE(menu.isUpgrade);
    }
    EXPECT_EQ(spots, (std::vector<int>{1, 2, 3, 4, 1}));
    frames(120);
    EXPECT_NEAR(at("MenuCamera")->position().x, 10, 0.05) << "it glides to spot 1";
    // The checks follow without a frame: going home places the camera and clears both flags within
    // the call, while a close-up is reached by gliding.
    sw.SetCameraTarget(0);
    EXPECT_FALSE(menu.isUpgrade);
    EXPECT_FALSE(sw.isUpgrade);
    EXPECT_EQ(at("MenuCamera")->position(), (engine::vec3{0, 1, 0}));
    sw.SetCameraTarget(9);
    EXPECT_EQ(sw.globalnum, 0) << "a spot outside the list goes home";
    EXPECT_TRUE(engine::debug_log::contains("SwitchCameraPosition: spot 9"));
}

TEST_F(GarageCamerasTest, GarageCameraWrapsItsPositionsAndOnlyLeavesPositionOneBackHome) {
    start({}, cameras_scene());
    frames(2);
    auto& cam = on<game::GarageCamera>("GarageCamera");
    cam.DeActivateTarget();
    EXPECT_EQ(cam.targetPosition, 0);
    cam.NextTarget();
    // Seventy frames outlast the move, and the exact comparison needs the move to end on the
    // position itself, not just near it.
    frames(70);
    EXPECT_EQ(at("GarageCamera")->position(), (engine::vec3{5, 2, 0})) << "a move at speed 1 takes a second";
    cam.NextTarget();
    cam.NextTarget();
    EXPECT_EQ(cam.targetPosition, 0) << "NextTarget on the last position wraps to 0";
    // Two steps from 0 lead to 2, where DeActivateTarget must change nothing.
    cam.NextTarget();
    cam.NextTarget();
    cam.DeActivateTarget();
    EXPECT_EQ(cam.targetPosition, 2) << "only position 1 goes back";
    cam.targetPosition = 1;
    cam.DeActivateTarget();
    EXPECT_EQ(cam.targetPosition, 0);
}

TEST_F(GarageCamerasTest, ZoomBloomAndTurntableFollowTheirInputs) {
    start({row(keys::Bloom, 2)}, cameras_scene());
    frames(2);
    auto* glow = at("GarageCamera")->get_component<engine::bloom_effect>();
    EXPECT_TRUE(glow->enabled()) << "a stored 2 leaves the bloom as the scene set it";
    // The setting is written while the scene runs and must take effect within a frame: 0 turns the
    // bloom off, 1 turns it on.
    game::write(store(), keys::Bloom, 0);
    frames(1);
    EXPECT_FALSE(glow->enabled());
    game::write(store(), keys::Bloom, 1);
    frames(1);
    EXPECT_TRUE(glow->enabled());

    auto* camera = at("GarageCamera")->get_component<engine::camera>();
    frames(300);
    EXPECT_NEAR(camera->field_of_view, 45, 0.01);
    rt_->input().press("z");
    frames(300);
    EXPECT_NEAR(camera->field_of_view, 30, 0.01);

    // About 604 frames have run by now, or 302 degrees at this rate, so ten more end near 307 and
    // the plain subtraction crosses no wrap at 360.
    const float before = at("Table")->local_euler_angles().y;
    frames(10);
    EXPECT_NEAR(at("Table")->local_euler_angles().y - before, 5, 0.01) << "0.5 degrees a frame";
}

TEST_F(GarageCamerasTest, TheOrbitCameraStaysStillUntilDraggingIsAllowedAndKeepsItsPitchInRange) {
    start({}, cameras_scene());
    frames(30);
    auto& move = on<game::CameraMove>("Orbit");
    const engine::vec3 before = at("Orbit")->position();
    // The vertical delta of 400 is large against the pitch range of 10 to 80, so the limits
    // checked below are put under strain once dragging is allowed.
    rt_->input().set_touches({{0, {100, 100}, {40, -400}, engine::touch_phase::moved}});
    frames(5);
    EXPECT_EQ(at("Orbit")->position(), before) << "not even following the target";
    move.canDrag = true;
    frames(5);
    EXPECT_GE(move.y, 10);
    EXPECT_LE(move.y, 80);
    EXPECT_NEAR(engine::distance(at("Orbit")->position(), at("Car")->position()), move.distance, 1e-3);
    // Whole turns come off before the limits apply: -370 becomes -10 and is raised to 10, while
    // 400 becomes 40 and is already in range.
    EXPECT_EQ(game::CameraMove::ClampAngle(-370, 10, 80), 10);
    EXPECT_EQ(game::CameraMove::ClampAngle(400, 10, 80), 40);
}

}  // namespace
}  // namespace garagetest
