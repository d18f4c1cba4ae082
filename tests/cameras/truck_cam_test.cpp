// The chase camera against a real Bullet world: a floating vehicle (no gravity) pushed at set
// velocities, and the rig's pose read back after whole frames.
#include <cmath>
#include <optional>

#include "engine/camera.h"
#include "engine/physics_components.h"
#include "engine/ui_pointer.h"
#include "game/cameras/truck_cam.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/missions/world_fixture.h"

namespace cameratest {
namespace {

using engine::vec3;
using worldtest::json;
using worldtest::near;

// One set of rig settings as a level would store them. The tests run with both sets where the
// expected numbers depend on them.
struct preset {
    const char* name;
    float distance, height;
    bool fixed_fov;
    float drag_divisor;
};
// One pixel of dragging turns the orbit by 500 / drag_divisor degrees: about 0.14 for heavy and 2
// for light.
constexpr preset heavy{"heavy", 10, 6, true, 3500};
constexpr preset light{"light", 6, 2, false, 250};

// Builds a level from a vehicle and a rig of three nested objects: TruckCam carries the chase
// position, Pivot the shake as a local offset, and Camera the field of view. The tests can
// therefore check following, shaking and zooming apart from each other.
class TruckCamTest : public worldtest::world_fixture {
protected:
    // The rig as a level scene holds it; extra holds scene settings of the test.
    static json rig(const preset& p, json extra = json::object(), bool with_car = true) {
        json cam = {{"type", "TruckCam"},          {"pivot", "TruckCam/Pivot"},
                    {"TPSDistance", p.distance},   {"TPSHeight", p.height},
                    {"useFixedFieldOfView", p.fixed_fov}, {"orbitDragDivisor", p.drag_divisor}};
        if (with_car) cam["playerCar"] = "Vehicle";
        // Copied last, so a test's own settings win over those of the preset.
        for (auto& [k, v] : extra.items()) cam[k] = v;
        json camera = worldtest::object("Camera", {}, json::array({{{"type", "Camera"}}}));
        json pivot = worldtest::object("Pivot", {}, json::array(), json::array({camera}));
        return worldtest::object("TruckCam", {0, 20, 0}, json::array({cam}), json::array({pivot}));
    }
    static json vehicle(const std::string& name = "Vehicle", vec3 at = {}, json children = json::array()) {
        json v = worldtest::object(name, at, json::array({worldtest::box({2, 1.5f, 4}), {{"type", "Rigidbody"}, {"mass", 1000}}}),
                                   children);
        // The spawning test names its vehicle "Vehicle1" but keeps this tag, which is what the two
        // kinds of vehicle have in common.
        return worldtest::tagged(v, "Vehicle");
    }

    // Gravity can be turned off only after start, which creates the runtime and its physics world.
    // With gravity on, the vehicle would fall and the fixed positions expected below would not
    // hold.
    void start_level(json objects) {
        start(objects);
        rt_->physics()->set_gravity({0, 0, 0});
    }
    void start_level(const preset& p, json extra = json::object(), json more = json::array()) {
        json objects = json::array({vehicle(), rig(p, std::move(extra))});
        for (auto& o : more) objects.push_back(o);
        start_level(objects);
    }

    game::TruckCam& cam() const { return *get<game::TruckCam>("TruckCam"); }
    engine::game_object& car() const { return *at("Vehicle"); }
    engine::game_object& pivot() const { return *at("TruckCam/Pivot"); }
    engine::camera& lens() const { return *get<engine::camera>("TruckCam/Pivot/Camera"); }
    // Sets the velocity outright in place of applying a force, so the speed is known at once and
    // does not depend on the mass.
    void push(vec3 v) const { car().get_component<engine::rigidbody>()->set_velocity(v); }

    // The rig's bank about its own forward axis, in degrees, positive rolling its right side up.
    float roll() const {
        // Both axes shrink by the same factor when the rig looks down, so their ratio gives the
        // bank alone: a rig that is pitched but not banked has right().y = 0 and yields 0.
        const engine::game_object& r = *at("TruckCam");
        return std::atan2(r.right().y, r.up().y) * engine::rad_to_deg;
    }
    // Drops the height so that headings can be compared although the camera looks down at the
    // vehicle. The input must have some horizontal length.
    static vec3 flat(vec3 v) { return engine::normalized(vec3{v.x, 0, v.z}); }
};

TEST_F(TruckCamTest, FollowsBehindAndAboveAMovingVehicle) {
    start_level(heavy, {{"TPSOffsetY", 0}});
    car().set_euler_angles({0, 90, 0});  // heading +x
    push({10, 0, 0});
    seconds(2);
    // 10 units per second are 36 km/h, so the factor is 1 - 0.25 * 0.36 = 0.91 and the height
    // 5.46.
    const float height = 6 * engine::lerp(1, 0.75f, 10 * 3.6f / 100);
    EXPECT_TRUE(near(at("TruckCam")->position(), car().position() + vec3{-10, height, 0}, 1e-3f));
    EXPECT_TRUE(near(flat(at("TruckCam")->forward()), {1, 0, 0}, 1e-3f)) << "the rig looks the way the vehicle goes";
    EXPECT_TRUE(near(cam().targetPosition, car().position() + vec3{-10, height, 0}, 1e-3f));
}

TEST_F(TruckCamTest, ChaseDirectionSnapsInTheFirstSecondAndEasesAfterIt) {
    start_level(heavy, {{"TPSOffsetY", 0}});
    // Three frames keep the turn within the first second, when one frame is enough to bring the
    // camera behind the new heading.
    frames(3);
    car().set_euler_angles({0, 90, 0});
    frames(1);
    EXPECT_TRUE(near(flat(at("Vehicle")->position() - at("TruckCam")->position()), {1, 0, 0}, 1e-3f));

    // Passes the end of the first second, so the second turn is eased. Behind the old heading the
    // x component is 1, and above 0.5 means the chase is still within 60 degrees of it.
    seconds(1);
    car().set_euler_angles({0, 180, 0});
    frames(1);
    vec3 behind = flat(car().position() - at("TruckCam")->position());
    EXPECT_GT(behind.x, 0.5f) << "one frame after the turn the chase still points mostly the old way";
    seconds(3);
    behind = flat(car().position() - at("TruckCam")->position());
    EXPECT_TRUE(near(behind, {0, 0, -1}, 1e-2f)) << "and settles behind the new heading";
}

TEST_F(TruckCamTest, ChaseHeightShrinksToThreeQuartersAtAHundredKmH) {
    struct row {
        preset p;
        float speed;  // units per second along the heading
        float height;
    };
    // The factor falls from 1 to 0.75 between standstill and 100 km/h: at 50 km/h it is 0.875, so
    // 6 becomes 5.25. At 60 units per second, or 216 km/h, it stays at 0.75 and the height at 4.5.
    for (auto [p, speed, height] : {row{heavy, 0, 6}, row{heavy, 50 / 3.6f, 5.25f}, row{heavy, 100 / 3.6f, 4.5f},
                                    row{heavy, 60, 4.5f}, row{light, 0, 2}, row{light, 100 / 3.6f, 1.5f}}) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(speed));
        start_level(p, {{"TPSOffsetY", 0}});
        push({0, 0, speed});
        seconds(1.5f);
        EXPECT_NEAR(at("TruckCam")->position().y - car().position().y, height, 1e-3f);
        EXPECT_NEAR(car().position().z - at("TruckCam")->position().z, p.distance, 1e-3f);
        // Drops the whole world, so the next row starts with a new vehicle and the rig's first
        // second begins again.
        rt_.reset();
    }
}

TEST_F(TruckCamTest, SlideRollsTheViewByTheSidewaysSpeed) {
    struct row {
        float sideways;
        float tilt;  // TPSTiltAngle
        float roll;  // of the rig
    };
    // The tilt is -0.6 times the sideways speed, and the rig rolls by its opposite. The roll stops
    // at 15 degrees but the stored angle does not: at 40 the tilt is -24 while the rig shows 15.
    for (auto [sideways, tilt, rolled] : {row{0, 0, 0}, row{5, -3, 3}, row{-5, 3, -3}, row{25, -15, 15},
                                          row{-25, 15, -15}, row{40, -24, 15}}) {
        SCOPED_TRACE(sideways);
        start_level(heavy);
        push({sideways, 0, 0});
        seconds(1.5f);
        EXPECT_NEAR(cam().TPSTiltAngle, tilt, 1e-3f);
        EXPECT_NEAR(roll(), rolled, 1e-2f);
        rt_.reset();
    }
}

TEST_F(TruckCamTest, OrbitAnglesStayInTheirLimits) {
    start_level(heavy);
    frames(2);
    struct row {
        float x, y;  // OnDrag(x, y): 50 degrees per unit with the default speeds
        float orbit_x, orbit_y;
    };
    // The rows build on each other, since the orbit is not reset between them. Vertically, 500
    // degrees either way stop at 80 and -20, and the last row climbs 30 from -20 to 10.
    // Horizontally whole turns are dropped: 370 becomes 10, then 10 - 380 = -370 becomes -10.
    for (auto [x, y, orbit_x, orbit_y] : {row{0, -10, 0, 80}, row{0, 10, 0, -20}, row{7.4f, 0, 10, -20},
                                          row{-7.6f, 0, -10, -20}, row{0, -0.6f, -10, 10}}) {
        cam().OnDrag(x, y);
        frames(1);
        EXPECT_NEAR(cam().orbitX, orbit_x, 1e-3f);
        EXPECT_NEAR(cam().orbitY, orbit_y, 1e-3f);
    }
}

TEST_F(TruckCamTest, DraggingTheOrbitSwingsTheChaseAroundTheVehicle) {
    start_level(heavy, {{"TPSOffsetY", 0}});
    frames(2);
    engine::pointer_event drag;
    drag.delta = {630, 0};  // 630 × 500 / 3500 = 90 degrees of heading
    cam().OnDrag(drag);
    // The angle changes inside OnDrag, before a frame has run; the camera's position follows
    // later.
    EXPECT_NEAR(cam().orbitX, 90, 1e-3f);
    seconds(2);
    EXPECT_TRUE(near(at("TruckCam")->position(), {-10, 6, 0}, 1e-2f)) << "the camera swings to the vehicle's side";
}

TEST_F(TruckCamTest, ObstaclesBetweenVehicleAndCameraPullItIn) {
    struct row {
        const char* what;
        bool trigger;
        bool vehicle_part;
        int layer;
        bool pulls;
    };
    // The chase spot is (0, 6, -10); the wall's near face at z = -4.5 meets the sight line at y = 2.7.
    for (auto [what, trigger, part, layer, pulls] : {row{"a wall", false, false, 0, true}, row{"a trigger zone", true, false, 0, false},
                                                     row{"the vehicle's own part", false, true, 0, false},
                                                     row{"a wall on a masked-out layer", false, false, 5, false}}) {
        SCOPED_TRACE(what);
        json wall = worldtest::object("Wall", {0, 3, -5}, json::array({worldtest::box({20, 20, 1}, trigger)}));
        wall["layer"] = layer;
        json objects = json::array();
        // As a child the wall's position is local, but the vehicle stands at the origin, so both
        // ways put it in the same place.
        if (part) {
            wall["position"] = {0, 3, -5};
            objects.push_back(vehicle("Vehicle", {}, json::array({wall})));
        } else {
            objects.push_back(vehicle());
            objects.push_back(wall);
        }
        objects.push_back(rig(heavy, {{"TPSOffsetY", 0}, {"occlusionLayerMask", 1}}));
        start_level(objects);
        seconds(1);
        // The camera stops 0.2 in front of the wall's near face, at z = -4.3, and not on the face
        // itself.
        EXPECT_TRUE(near(at("TruckCam")->position(), pulls ? vec3{0, 2.7f, -4.3f} : vec3{0, 6, -10}, 1e-2f));
        rt_.reset();
    }
}

TEST_F(TruckCamTest, AnImpactShakesThePivotAndTheShakeDiesAway) {
    start_level(heavy);
    seconds(1.5f);
    ASSERT_TRUE(near(pivot().local_position(), {}));

    // The speed along the normal is 4, just under the threshold of 5.
    cam().Collision({0, 0, 4}, {0, 0, -1});
    frames(1);
    EXPECT_TRUE(near(pivot().local_position(), {})) << "below 5 along the normal nothing moves";
    cam().Collision({0, -20, 0}, {0, 1, 0});
    frames(1);
    EXPECT_TRUE(near(pivot().local_position(), {})) << "a landing from above does not shake";

    // The rig looks down at the vehicle, so a level hit lies partly along its up axis and counts less.
    const float level = 1 - std::fabs(at("TruckCam")->up().z);
    cam().Collision({0, 0, 20}, {0, 0, -1});
    EXPECT_NEAR(engine::length(cam().collisionVector), 20 * level / 30, 1e-4f);
    EXPECT_GT(cam().collisionVector.z, 0) << "the rig looks along +z";
    // The offset builds up over some frames, so it is measured after six and serves as the
    // yardstick for the decay below.
    frames(6);
    const float jolt = engine::length(pivot().local_position());
    EXPECT_GT(jolt, 0.3f);
    EXPECT_LT(pivot().local_position().z, 0) << "pushed back against the impact";
    EXPECT_FLOAT_EQ(lens().field_of_view, 45) << "the heavy preset never zooms";
    seconds(1.5f);
    EXPECT_LT(engine::length(pivot().local_position()), jolt * 0.05f);
}

TEST_F(TruckCamTest, TheLightPresetZoomsInBrieflyOnAnImpact) {
    start_level(light);
    seconds(3);
    ASSERT_NEAR(lens().field_of_view, 50, 0.5f) << "standstill field of view";
    cam().Collision({0, 0, 20}, {0, 0, -1});
    // Read before the next frame, because the chase view then sets the target again. From a field
    // of view near 50 the target is about 35.
    EXPECT_NEAR(cam().targetFieldOfView, lens().field_of_view - 15, 1e-3f);
    frames(1);
    EXPECT_LT(lens().field_of_view, 49);
    seconds(1);
    EXPECT_NEAR(lens().field_of_view, 50, 0.1f) << "the chase view sets its own target again";
}

TEST_F(TruckCamTest, HearsTheVehicleControllersImpacts) {
    json driven = vehicle();
    // Adding the controller is the difference from the other levels: here the impact comes from a
    // real contact and not from a call to Collision.
    driven["components"].push_back({{"type", "VehicleController"}});
    json wall = worldtest::object("Wall", {0, 0, 12}, json::array({worldtest::box({10, 3, 1})}));
    start_level(json::array({driven, wall, rig(heavy)}));
    seconds(1.5f);
    push({0, 0, 15});
    auto* controller = car().get_component<platform::vehicle_controller>();
    ASSERT_NE(controller, nullptr);
    // The vehicle's front is at z = 2 and the wall's face at 11.5, so at 15 units per second
    // contact comes after about 0.63 seconds. The frame limit ends the loop if no impact is ever
    // reported.
    for (int i = 0; i < 120 && controller->impact_count() == 0; ++i) frames(1);
    ASSERT_GT(controller->impact_count(), 0u) << log_text();
    // One more frame lets the rig turn the reported impact into a pivot offset.
    frames(1);
    EXPECT_GT(cam().collisionVector.z, 0.1f) << "the hit at about 15 units per second reached the camera";
    EXPECT_GT(engine::length(pivot().local_position()), 0.1f);
}

TEST_F(TruckCamTest, PresetsDifferInDistanceHeightZoomAndDragGain) {
    struct row {
        preset p;
        float fov_after_3s;
        float orbit_per_pixel;
    };
    for (auto [p, fov, per_pixel] : {row{heavy, 45, 500.0f / 3500}, row{light, 50, 2}}) {
        SCOPED_TRACE(p.name);
        start_level(p, {{"TPSOffsetY", 0}});
        seconds(3);
        EXPECT_TRUE(near(at("TruckCam")->position(), {0, p.height, -p.distance}, 1e-3f));
        EXPECT_NEAR(lens().field_of_view, fov, 0.5f);
        engine::pointer_event drag;
        drag.delta = {1, 1};
        // Checked without a frame in between and from an orbit of 0, so the angles are exactly
        // what one pixel adds.
        cam().OnDrag(drag);
        EXPECT_NEAR(cam().orbitX, per_pixel, 1e-5f);
        EXPECT_NEAR(cam().orbitY, -per_pixel, 1e-5f) << "dragging upward lowers the orbit";
        rt_.reset();
    }
}

TEST_F(TruckCamTest, FindsTheSpawnedVehicleAndSurvivesItsDestruction) {
    start_level(json::array({rig(heavy, {{"TPSOffsetY", 0}}, false)}));
    frames(2);
    EXPECT_EQ(cam().playerCar, nullptr);

    engine::object_template t;
    t.name = "Vehicle1";
    // The template holds its data as shared constant JSON, so the same one can spawn the second
    // vehicle after the first is gone.
    t.data = std::make_shared<const json>(vehicle("Vehicle1", {}));
    engine::game_object* spawned = rt_->instantiate(t, vec3{5, 0, 0});
    ASSERT_NE(spawned, nullptr);
    seconds(1);
    EXPECT_EQ(cam().playerCar, spawned);
    EXPECT_TRUE(near(at("TruckCam")->position(), {5, 6, -10}, 1e-3f));

    // From here on the spawned pointer must not be used; the rig has to let go of its own
    // reference to the vehicle as well.
    spawned->destroy();
    frames(3);
    EXPECT_EQ(cam().playerCar, nullptr);
    EXPECT_TRUE(near(at("TruckCam")->position(), {5, 6, -10}, 1e-3f)) << "the rig stays where it was";

    engine::game_object* again = rt_->instantiate(t, vec3{-5, 0, 0});
    seconds(1);
    EXPECT_EQ(cam().playerCar, again);
}

TEST_F(TruckCamTest, SwitchingToFixedKeepsTheRigAndResetsTheShake) {
    start_level(heavy);
    seconds(1.5f);
    cam().Collision({0, 0, 20}, {0, 0, -1});
    frames(3);
    // Makes sure a shake is under way, or the zero offset checked at the end would prove nothing.
    ASSERT_GT(engine::length(pivot().local_position()), 0.1f);
    const vec3 where = at("TruckCam")->position();
    // After nine calls the count stands at 3, so it wraps round and does not keep growing.
    for (int i = 0; i < 9; ++i) cam().ChangeCamera();
    EXPECT_EQ(cam().cameraMode, game::TruckCam::CameraMode::TPS) << "counting cameras never changes the view";
    EXPECT_EQ(cam().cameraSwitchCount, 3);

    cam().ChangeCamera(game::TruckCam::CameraMode::FIXED);
    // The vehicle drives off during these frames, so an unchanged position shows that the fixed
    // view has stopped following it.
    push({0, 0, 10});
    frames(30);
    EXPECT_TRUE(near(at("TruckCam")->position(), where, 1e-4f));
    EXPECT_TRUE(near(pivot().local_position(), {}));
    EXPECT_TRUE(near(cam().collisionPos, {}));
}

}  // namespace
}  // namespace cameratest
