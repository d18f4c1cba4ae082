// The race scene's cameras: the race camera's view cycle, its field of view, the roadside spot's
// moves, the camera set collected by tag, and the menu camera's spots.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/cameras/camera_manager.h"
#include "game/cameras/switch_camera_position.h"
#include "game/cameras/vehicle_camera.h"
#include "game/menu/main_menu.h"
#include "game/route/ai_control.h"
#include "game/route/ai_vehicle.h"
#include "platform/race/race_vehicle.h"
#include "tests/missions/world_fixture.h"

namespace cameratest {
namespace {

using json = nlohmann::json;
using worldtest::near;
using worldtest::object;

// Twelve nodes along +z, 20 apart.
json straight_route() {
    // Node k stands at z = 20 * k and links to k % 12 + 1, so node 12 leads back to node 1 and the
    // route is a closed ring.
    json nodes = json::array();
    for (int k = 1; k <= 12; ++k)
        nodes.push_back(object(std::to_string(k), {0, 0, 20.0f * k},
                               {{{"type", "AINode"}, {"nextNode", "Path/" + std::to_string(k % 12 + 1)}}}));
    return object("Path", {0, 0, 0}, json::array(), nodes);
}

// Builds one small race for the tests below: the ring route, a car with two view points, and the
// camera under test. With two view points the camera's Switch values are -1 for chase, 0 and 1 for
// the view points, and 2 for the roadside.
class race_camera_fixture : public worldtest::world_fixture {
protected:
    void SetUp() override {
        world_fixture::SetUp();
        start(json::array({
            straight_route(),
            object("AIControl", {0, 0, 0}, {{{"type", "AIControl"}, {"firstAINode", "Path/1"}, {"startPoint", "Path/1"}}}),
            object("Car", {0, 0, 0},
                   {{{"type", "RaceVehicle"}, {"viewPoints", {"Car/Bonnet", "Car/Bumper"}}},
                    {{"type", "AIVehicle"}, {"nextNode", "Path/2"}, {"wrongNode", "Path/1"}, {"getLap", true}, {"nextNodeDistance", 100000}}},
                   {object("Bonnet", {0, 1.5f, 1}), object("Bumper", {0, 0.5f, 2.5f})}),
            object("Main Camera", {0, 5, -10}, {{{"type", "Camera"}}, {{"type", "VehicleCamera"}}}),
        }));
        // The current vehicle is a static pointer, so it is set again for each test, after start
        // has created the car and before the first frames run the camera.
        game::AIControl::CurrentVehicle = get<platform::race_vehicle>("Car");
        frames(2);
    }
    game::VehicleCamera& cam() { return *get<game::VehicleCamera>("Main Camera"); }
    platform::race_vehicle& car() { return *get<platform::race_vehicle>("Car"); }
    // Runs one frame after the move so that the camera has reacted to the new distance before the
    // test looks at it.
    void car_at(engine::vec3 p) {
        at("Car")->set_position(p);
        frames(1);
    }
};

TEST_F(race_camera_fixture, SwitchCyclesChaseViewPointsRoadsideChase) {
    // The camera registers itself in a static pointer, which must name this scene's camera.
    ASSERT_EQ(game::VehicleCamera::manage, &cam());
    std::vector<int> seen{cam().Switch};
    for (int i = 0; i < 4; ++i) {
        cam().CameraSwitch();
        seen.push_back(cam().Switch);
    }
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 2, -1}));
    // Switch can also be set directly; 1 is the second view point, and a single frame must put the
    // camera on the bumper.
    cam().Switch = 1;
    frames(1);
    EXPECT_TRUE(near(at("Main Camera")->position(), at("Car/Bumper")->position()));
}

TEST_F(race_camera_fixture, FinishHoldsTheRoadsideView) {
    car().race_finished = true;
    frames(1);
    // The finish uses 4, a value outside the normal cycle of -1 to 2. CameraSwitch cannot leave
    // it: after the next frame the value is 4 again.
    EXPECT_EQ(cam().Switch, 4);
    cam().CameraSwitch();
    frames(1);
    EXPECT_EQ(cam().Switch, 4);
    EXPECT_FLOAT_EQ(cam().flare(), 0);
}

struct fov_case {
    float speed, fov;
};
// Found by googletest through its name and signature; it makes a failing case show its speed in
// place of raw bytes.
void PrintTo(const fov_case& c, std::ostream* os) { *os << "speed " << c.speed; }

// Joins the race scene with the parameter, so each speed starts from a freshly built scene.
class chase_fov : public race_camera_fixture, public ::testing::WithParamInterface<fov_case> {};

TEST_P(chase_fov, ChaseFieldOfViewFollowsSpeedWithinItsClamps) {
    car().speed = GetParam().speed;
    // One frame is enough for an exact match, so in the chase view the field of view is set from
    // the speed directly and does not ease towards it.
    frames(1);
    EXPECT_FLOAT_EQ(get<engine::camera>("Main Camera")->field_of_view, GetParam().fov);
}
// The expected values follow 60 + speed / 10: 150 gives 75 and 300 gives 90. Driving backwards at
// -50 would give 55, but the lower limit holds it at 60.
INSTANTIATE_TEST_SUITE_P(Speeds, chase_fov,
                         ::testing::Values(fov_case{0, 60}, fov_case{150, 75}, fov_case{300, 90}, fov_case{-50, 60}));

TEST_F(race_camera_fixture, ChaseWithoutLayersKeepsItsDistance) {
    car().speed = 0;
    frames(120);  // settled behind the car
    // The distance is measured from a point 1 above the car. The scene places the camera at (0, 5,
    // -10), about 10.8 from there, so the chase has to close in to 5.
    const engine::vec3 pivot = at("Car")->position() + engine::vec3{0, 1, 0};
    EXPECT_NEAR(engine::distance(at("Main Camera")->position(), pivot), 5.0f, 0.05f);
}

// A roadside spot is replaced after two steps in order: the car comes within 100 of it, then gets
// farther than 120 away. The gap between the two limits keeps the spot from changing back and
// forth while the car is near one of them. The car is placed relative to the spot along z, so the
// offset is the distance.
TEST_F(race_camera_fixture, RoadsideSpotMovesOnlyAfterComingNearAndLeaving) {
    cam().Switch = 2;  // roadside with two view points
    const engine::vec3 first = cam().farCameraPosition;
    // The first spot is by the sixth node after node 1 (node 7, z 140).
    EXPECT_NEAR(first.z, 140, 5.01f);
    EXPECT_GE(first.y, 5);
    car_at(first + engine::vec3{0, 0, -150});  // far, but the spot is fresh
    EXPECT_EQ(cam().farCameraPosition, first);
    car_at(first + engine::vec3{0, 0, -90});  // came within 100
    // The cleared flag records that the car has been near; from here on, distance alone decides
    // when the spot is given up.
    EXPECT_FALSE(cam().farCameraView);
    car_at(first + engine::vec3{0, 0, 115});  // left, but not beyond 120
    EXPECT_EQ(cam().farCameraPosition, first);
    car_at(first + engine::vec3{0, 0, 125});
    EXPECT_NE(cam().farCameraPosition, first);
    EXPECT_TRUE(cam().farCameraView);
    // The new spot is by the sixth node after the car's next node.
    const int next = std::stoi(get<game::AIVehicle>("Car")->nextNode->name);
    EXPECT_NEAR(cam().farCameraPosition.z, 20.0f * static_cast<float>((next - 1 + 6) % 12 + 1), 5.01f);
    EXPECT_GE(cam().farCameraPosition.y, 10);
    EXPECT_LE(get<engine::camera>("Main Camera")->field_of_view, 120);
    EXPECT_GE(get<engine::camera>("Main Camera")->field_of_view, 10);
}

class camera_manager_fixture : public worldtest::world_fixture {};

TEST_F(camera_manager_fixture, CollectsTaggedCamerasAndNamesTheMissing) {
    auto cam = [](const std::string& name, const std::string& tag) {
        json o = object(name, {0, 0, 0}, {{{"type", "Camera"}}});
        o["tag"] = tag;
        return o;
    };
    // The tag "Camera3" is left out on purpose, so slot 3 has no tagged camera to take and the
    // manager must report it. "Spare" has no tag and gets into the set through the scene's own
    // Cams entry.
    start(json::array({cam("Main", "MainCamera"), cam("Dash", "Camera1"), cam("Top", "Camera2"), cam("Orbit", "Camera4"),
                       object("Spare", {0, 0, 0}, {{{"type", "Camera"}}}),
                       object("Manager", {0, 0, 0}, {{{"type", "CameraManager"}, {"Cams", {nullptr, nullptr, nullptr, "Spare", nullptr}}}})}));
    seconds(0.5f);
    auto* m = get<game::CameraManager>("Manager");
    // A count of exactly 1 after half a second also shows that the message is not repeated frame
    // after frame.
    EXPECT_EQ(log_count("Please add front view camera to car"), 1);
    EXPECT_EQ(log_count("Please add dashboard camera to car"), 0);
    EXPECT_EQ(m->Cams[3], get<engine::camera>("Spare")) << "a missing tag leaves the scene's entry";
    EXPECT_EQ(m->Cams[1], get<engine::camera>("Dash"));
    EXPECT_TRUE(get<engine::camera>("Main")->enabled());
    EXPECT_FALSE(get<engine::camera>("Dash")->enabled());
    // Each step adds the names of all enabled cameras, so five names for five steps mean that no
    // step left two cameras on. The walk starts at Main and returns to it.
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        m->NextCam();
        for (auto* c : m->Cams)
            if (c && c->enabled()) shown.push_back(c->object().name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Dash", "Top", "Spare", "Orbit", "Main"}));
}

TEST_F(camera_manager_fixture, MenuSpotsCycleCloseUpsAndJumpHome) {
    json spots = json::array();
    for (int k = 0; k <= 4; ++k) spots.push_back(object("Spot" + std::to_string(k), {10.0f * k, 2, 0}));
    json names = json::array();
    for (int k = 0; k <= 4; ++k) names.push_back("Spot" + std::to_string(k));
    spots.push_back(object("Look", {0, 0, 20}));
    spots.push_back(object("Menu", {0, 0, 0}, {{{"type", "MainMenu"}}}));
    // The camera starts at (5, 5, 5), away from all the spots, so standing on Spot0 after one
    // frame can only come from the jump. The high speed lets the later glide finish within half a
    // second.
    spots.push_back(object("Cam", {5, 5, 5},
                           {{{"type", "SwitchCameraPosition"}, {"camtargetPOS", names}, {"sSpeed", 100}, {"mainMenu", "Menu"},
                             {"lookTarget", {"Look", "Look", "Look", "Look", "Look"}}}}));
    start(spots);
    frames(1);
    auto* s = get<game::SwitchCameraPosition>("Cam");
    EXPECT_TRUE(near(at("Cam")->position(), at("Spot0")->position())) << "the first frame jumps home";
    EXPECT_FALSE(s->isUpgrade);
    std::vector<int> spot;
    for (int i = 0; i < 5; ++i) {
        s->SwitchCamera();
        spot.push_back(s->globalnum);
    }
    EXPECT_EQ(spot, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_TRUE(s->isUpgrade);
    auto* menu = get<game::MainMenu>("Menu");
    EXPECT_TRUE(menu->isUpgrade) << "the menu's own orbit stops while away from home";
    seconds(0.5f);
    EXPECT_TRUE(near(at("Cam")->position(), at("Spot1")->position(), 0.01f)) << "it glides to the spot";
    s->SetCameraTarget(0);
    EXPECT_FALSE(s->isUpgrade);
    EXPECT_FALSE(menu->isUpgrade) << "home clears the menu's flag at once";
    EXPECT_TRUE(near(at("Cam")->position(), at("Spot0")->position()));
    s->SetCameraTarget(9);  // no such spot: the camera stays
    EXPECT_EQ(s->globalnum, 0);
}

}  // namespace
}  // namespace cameratest
