// The level HUD's camera-view button: the shared camera index cycles chase, near chase, bonnet and
// top, and each is the chase camera's own mode with the scene's framing worked from.
#include "engine/physics_components.h"
#include "game/cameras/chase_views.h"
#include "game/cameras/truck_cam.h"
#include "platform/vehicle/player_vehicle.h"
#include "tests/missions/world_fixture.h"

namespace cameratest {
namespace {

using engine::vec3;
using worldtest::json;
using Mode = game::TruckCam::CameraMode;

// Each test builds its own world, but the camera index is static and outlives it, so the fixture
// zeroes it on both sides of a test; otherwise a view chosen in one test would be the starting
// view of the next.
class ChaseViewsTest : public worldtest::world_fixture {
protected:
    void SetUp() override {
        world_fixture::SetUp();
        platform::camera_switcher::index = 0;
    }
    void TearDown() override {
        platform::camera_switcher::index = 0;
        world_fixture::TearDown();
    }
    void start_level() {
        json cam = {{"type", "TruckCam"}, {"pivot", "TruckCam/Pivot"}, {"playerCar", "Vehicle"},
                    {"TPSDistance", 20},  {"TPSHeight", 6},             {"TPSOffset", {0, 1, 10}}};
        json camera = worldtest::object("Camera", {}, json::array({{{"type", "Camera"}}}));
        json pivot = worldtest::object("Pivot", {}, json::array(), json::array({camera}));
        json rig = worldtest::object("TruckCam", {0, 20, 0}, json::array({cam, {{"type", "ChaseViews"}}}), json::array({pivot}));
        // The box is 1.5 high and 4 long, so its half sizes, 0.75 and 2, are what the bonnet test
        // measures from.
        json car = worldtest::object("Vehicle", {}, json::array({worldtest::box({2, 1.5f, 4}), {{"type", "Rigidbody"}, {"mass", 1000}}}));
        start(json::array({worldtest::tagged(car, "Vehicle"), rig}));
        // With no ground in the scene, gravity would pull the vehicle down while frames run.
        rt_->physics()->set_gravity({0, 0, 0});
        frames(2);
    }
    game::TruckCam& cam() const { return *get<game::TruckCam>("TruckCam"); }
    game::ChaseViews& views() const { return *get<game::ChaseViews>("TruckCam"); }
};

TEST_F(ChaseViewsTest, TheButtonCyclesFourViewsOfTheChaseCamera) {
    start_level();
    struct row {
        int index;
        Mode mode;
        float distance, height;
    };
    // Rows hold the state after each press, so they begin at 1 and end with the wrap to 0. The
    // near view is 0.55 of the scene's framing (20 to 11, 6 to 3.3), and the later rows prove that
    // 20 and 6 come back instead of shrinking again.
    const row rows[] = {{1, Mode::TPS, 11, 3.3f}, {2, Mode::FPS, 20, 6}, {3, Mode::TOP, 20, 6}, {0, Mode::TPS, 20, 6}};
    EXPECT_EQ(cam().cameraMode, Mode::TPS);
    for (const row& r : rows) {
        SCOPED_TRACE(game::ChaseViews::view_name(r.index));
        views().NextView();
        frames(2);
        EXPECT_EQ(platform::camera_switcher::index, r.index);
        EXPECT_EQ(cam().cameraMode, r.mode);
        EXPECT_FLOAT_EQ(cam().TPSDistance, r.distance);
        EXPECT_FLOAT_EQ(cam().TPSHeight, r.height);
        EXPECT_FLOAT_EQ(cam().topCameraDistance, r.index == 3 ? game::ChaseViews::top_distance : 100);
    }
}

TEST_F(ChaseViewsTest, TheBonnetViewRidesAboveTheNoseAndLooksAhead) {
    start_level();
    // Setting the index directly, without NextView, means the view has to be picked up from the
    // shared index as frames run.
    platform::camera_switcher::index = 2;
    // A yaw of 90 degrees turns the nose from +z to +x, so the body's length and the velocity both
    // lie along x.
    at("Vehicle")->set_euler_angles({0, 90, 0});
    get<engine::rigidbody>("Vehicle")->set_velocity({5, 0, 0});
    seconds(1);
    const vec3 car = at("Vehicle")->position();
    const vec3 rig = at("TruckCam")->position();
    // Half the length less a 0.6 setback gives 1.4 ahead of the centre.
    EXPECT_NEAR(rig.x - car.x, 2 - 0.6f, 0.2f) << "at the front of the 4 m body";
    EXPECT_NEAR(rig.y - car.y, 0.75f + 0.35f, 0.05f) << "just above the roof line";
    EXPECT_GT(at("TruckCam")->forward().x, 0.95f) << "looking the way the vehicle goes";
}

TEST_F(ChaseViewsTest, AStoredIndexOutOfRangeIsTheChaseViewAndTheButtonStartsOver) {
    start_level();
    // The values cover a negative, the first index past the last view, and one far beyond.
    for (int bad : {-3, 4, 99}) {
        SCOPED_TRACE(bad);
        platform::camera_switcher::index = bad;
        frames(1);
        EXPECT_EQ(views().view(), 0);
        EXPECT_EQ(cam().cameraMode, Mode::TPS);
        views().NextView();
        // Counting restarts from view 0, so 4 leads to 1, not 5.
        EXPECT_EQ(platform::camera_switcher::index, 1);
        EXPECT_TRUE(engine::debug_log::contains("out of range"));
        frames(1);
    }
}

}  // namespace
}  // namespace cameratest
