// The physics seam's ray-cast vehicles on Bullet, without the game around them: springs in
// newtons per metre, wheels that roll and pass through what the chassis ignores, and a vehicle
// that goes with its chassis.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/log.h"

namespace {

using namespace engine;

// Seconds for each step, so 50 steps are one second of simulated time.
constexpr float dt = 0.02f;

class BulletVehicle : public ::testing::Test {
protected:
    // Builds a whole new world, so handles from the one before must not be used after a second
    // call. The slab's centre is half its height below zero, which puts its top at y = 0.
    void SetUp() override {
        debug_log::clear();
        world_ = make_bullet_physics_world();
        body_desc slab;
        slab.half_extents = {100, 0.5f, 100};
        slab.position = {0, -0.5f, 0};
        ground_ = world_->add_body(slab);
    }

    body_handle add_chassis(float mass, vec3 at = {0, 0.8f, 0}) {
        body_desc d;
        d.mass = mass;
        d.half_extents = {0.9f, 0.3f, 2};
        d.position = at;
        return world_->add_body(d);
    }
    // Four wheels at the box's corners, hanging 0.5 below its centre at full travel.
    static std::vector<wheel_desc> four_wheels(float spring) {
        // The order of the corners fixes the wheel numbers used by the tests: 0 and 1 are the
        // front pair at z = 1.5, 2 and 3 the rear pair, with the left wheel (negative x) first in
        // each.
        std::vector<wheel_desc> wheels;
        for (vec3 corner : {vec3{-0.8f, 0, 1.5f}, vec3{0.8f, 0, 1.5f}, vec3{-0.8f, 0, -1.5f}, vec3{0.8f, 0, -1.5f}}) {
            wheel_desc w;
            w.connection = corner;
            w.radius = 0.3f;
            w.suspension_travel = 0.4f;
            w.spring = spring;
            w.damper = 4000;
            wheels.push_back(w);
        }
        return wheels;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world_->step(dt);
    }

    std::unique_ptr<physics_world> world_;
    body_handle ground_ = no_body;
};

TEST_F(BulletVehicle, SpringsInNewtonsPerMetreCarryTheChassisWeight) {
    struct row {
        float mass, spring;
    };
    for (auto [mass, spring] : {row{1000, 40000}, row{2000, 40000}, row{2000, 80000}}) {
        SCOPED_TRACE(mass);
        // The fixture has already set up one world. Calling it again for each row leaves the
        // chassis of the row before behind, as it would otherwise stand in the same place.
        SetUp();
        body_handle chassis = add_chassis(mass);
        vehicle_handle v = world_->add_vehicle(chassis, four_wheels(spring));
        ASSERT_NE(v, no_vehicle);
        steps(200);
        // Each wheel carries a quarter of the weight. For 1000 kg on 40000 N/m that is 2452.5 /
        // 40000 = 0.061 m, leaving a length of 0.339. Twice the mass doubles the sag, and twice
        // the spring as well brings it back to 0.061.
        float sag = mass * 9.81f / 4 / spring;
        float carried = 0;
        for (int i = 0; i < 4; ++i) {
            wheel_state s = world_->wheel(v, i);
            EXPECT_TRUE(s.contact);
            EXPECT_EQ(s.ground, ground_);
            EXPECT_NEAR(s.suspension_length, 0.4f - sag, 2e-3f);
            carried += s.suspension_force;
        }
        // The four forces must add up to the weight, 9810 N for 1000 kg, within 10 N.
        EXPECT_NEAR(carried, mass * 9.81f, mass * 0.01f);
        EXPECT_NEAR(world_->linear_velocity(chassis).y, 0.0f, 1e-3f) << "at rest, not held up by a push still to come";
    }
}

TEST_F(BulletVehicle, AHeavierChassisSagsMoreOnTheSameSprings) {
    body_handle chassis = add_chassis(1000);
    vehicle_handle v = world_->add_vehicle(chassis, four_wheels(40000));
    steps(200);
    float light = world_->wheel(v, 0).suspension_length;
    // Changes the mass under a vehicle that already exists. The springs must keep their stiffness,
    // so the added 1000 kg press each wheel in by another 0.061 m.
    world_->set_mass(chassis, 2000);
    steps(200);
    float heavy = world_->wheel(v, 0).suspension_length;
    EXPECT_NEAR(light - heavy, 1000 * 9.81f / 4 / 40000, 2e-3f);
}

TEST_F(BulletVehicle, WheelsRollWithTheGround) {
    body_handle chassis = add_chassis(1000);
    vehicle_handle v = world_->add_vehicle(chassis, four_wheels(40000));
    // One second to settle on the springs, so that the drop at the start is not measured as travel
    // or roll.
    steps(50);
    float start_z = world_->position(chassis).z;
    float start_roll = world_->wheel(v, 2).rotation;
    wheel_drive push;
    push.engine_force = 1500;
    world_->set_wheel_drive(v, 2, push);
    world_->set_wheel_drive(v, 3, push);
    steps(100);
    float travelled = world_->position(chassis).z - start_z;
    EXPECT_GT(travelled, 2.0f);
    // Rolling without slip turns a wheel by distance / radius: 3 m on 0.3 m is 10 radians, with 2
    // percent allowed. The angle must keep counting past a full turn, because the 2 m required
    // above are already 6.7 radians.
    EXPECT_NEAR(world_->wheel(v, 2).rotation - start_roll, travelled / 0.3f, travelled / 0.3f * 0.02f);
    EXPECT_NEAR(world_->wheel(v, 2).forward_speed, world_->linear_velocity(chassis).z, 0.05f);
    EXPECT_NEAR(world_->position(chassis).x, 0.0f, 1e-3f);
}

TEST_F(BulletVehicle, ASteeredWheelIsDrawnTurnedAndTurnsTheChassis) {
    body_handle chassis = add_chassis(1000);
    vehicle_handle v = world_->add_vehicle(chassis, four_wheels(40000));
    steps(50);
    wheel_drive steer;
    steer.steer_angle = 20;
    steer.engine_force = 800;
    world_->set_wheel_drive(v, 0, steer);
    world_->set_wheel_drive(v, 1, steer);
    steps(100);
    // The axle (the wheel's x) keeps its direction however far the wheel has rolled.
    vec3 axle = rotate(world_->wheel(v, 0).orientation, {1, 0, 0});
    vec3 chassis_right = rotate(world_->rotation(chassis), {1, 0, 0});
    // For two unit vectors in the ground plane the y of the cross product is the sine of the angle
    // between them, here sin 20° = 0.342. Measuring against the chassis's own right side takes its
    // changing heading out, and the sign tells right from left.
    EXPECT_NEAR(cross(chassis_right, axle).y, std::sin(20 * 3.14159265f / 180), 0.01f);
    vec3 rear_axle = rotate(world_->wheel(v, 2).orientation, {1, 0, 0});
    EXPECT_NEAR(dot(rear_axle, chassis_right), 1.0f, 1e-4f);
    // Steered right, it went right.
    EXPECT_GT(world_->position(chassis).x, 0.5f);
}

TEST_F(BulletVehicle, WheelsPassThroughWhatTheChassisIgnores) {
    body_desc plate;
    plate.half_extents = {3, 0.05f, 3};
    plate.position = {0, 0.3f, 0};
    body_handle plate_body = world_->add_body(plate);
    body_handle chassis = add_chassis(1000, {0, 1.2f, 0});
    vehicle_handle v = world_->add_vehicle(chassis, four_wheels(40000));
    // Set before the first step, so neither the box nor the wheels meet the plate on the way down.
    // Its top is at 0.35, so a wheel resting on it would not report a contact at y = 0.
    world_->ignore_collision(chassis, plate_body);
    steps(200);
    EXPECT_EQ(world_->wheel(v, 0).ground, ground_);
    EXPECT_NEAR(world_->wheel(v, 0).contact_point.y, 0.0f, 1e-3f);
    // The rule can be lifted again while the vehicle stands there, and the wheels must then find
    // the plate, which lies above the slab.
    world_->ignore_collision(chassis, plate_body, false);
    steps(100);
    EXPECT_EQ(world_->wheel(v, 0).ground, plate_body);
}

TEST_F(BulletVehicle, IgnoredBodiesNeitherTouchNorPush) {
    body_desc d;
    d.mass = 10;
    d.half_extents = {1, 1, 1};
    d.position = {0, 1, 0};
    body_handle a = world_->add_body(d);
    // The two cubes are 2 wide with centres 0.5 apart, so they overlap by 1.5. Without the ignore
    // rule they would be pushed apart at once.
    d.position = {0.5f, 1, 0};
    d.kinematic = true;
    body_handle b = world_->add_body(d);
    world_->ignore_collision(a, b);
    steps(50);
    EXPECT_NEAR(world_->position(a).x, 0.0f, 1e-3f);
    // Both orders are checked, since a contact may name the two bodies either way round.
    for (auto& c : world_->contacts()) EXPECT_FALSE((c.a == a && c.b == b) || (c.a == b && c.b == a));
    // Forgotten with the body: a new one in the same place pushes.
    world_->remove_body(b);
    body_handle c = world_->add_body(d);
    steps(50);
    // The new body's centre is at x = 0.5, so the push goes towards negative x. A rule left over
    // from the removed body would keep a near 0.
    EXPECT_LT(world_->position(a).x, -0.3f);
    (void)c;
}

TEST_F(BulletVehicle, AVehicleGoesWithItsChassis) {
    body_handle chassis = add_chassis(1000);
    vehicle_handle v = world_->add_vehicle(chassis, four_wheels(40000));
    steps(10);
    world_->set_enabled(chassis, false);
    steps(10);  // a disabled chassis leaves its wheels alone
    world_->set_enabled(chassis, true);
    steps(10);
    EXPECT_TRUE(world_->wheel(v, 0).contact);
    world_->remove_body(chassis);
    EXPECT_EQ(world_->wheel_count(v), 0);
    // Stepping after the removal checks that the world no longer works on the wheels of a chassis
    // that is gone.
    steps(10);
    debug_log::clear();
    EXPECT_FALSE(world_->wheel(v, 0).contact);
    EXPECT_TRUE(debug_log::contains("unknown vehicle handle"));
}

TEST_F(BulletVehicle, BadRequestsAreRefusedWithAWarning) {
    body_desc fixed;
    fixed.position = {0, 5, 0};
    body_handle wall = world_->add_body(fixed);
    EXPECT_EQ(world_->add_vehicle(wall, four_wheels(40000)), no_vehicle);
    EXPECT_TRUE(debug_log::contains("not dynamic"));

    body_handle chassis = add_chassis(1000);
    auto wheels = four_wheels(40000);
    // One bad wheel refuses the whole vehicle. The same chassis is then accepted with good wheels,
    // so the refusal must not leave it marked as in use.
    wheels[1].radius = 0;
    EXPECT_EQ(world_->add_vehicle(chassis, wheels), no_vehicle);
    vehicle_handle v = world_->add_vehicle(chassis, four_wheels(40000));
    ASSERT_NE(v, no_vehicle);

    debug_log::clear();
    wheel_drive nan_drive;
    nan_drive.engine_force = std::nanf("");
    world_->set_wheel_drive(v, 0, nan_drive);
    EXPECT_TRUE(debug_log::contains("wheel drive must be finite"));
    // Wheels are numbered from 0 to 3, so 4 is the first number out of range.
    world_->set_wheel_drive(v, 4, wheel_drive{});
    EXPECT_TRUE(debug_log::contains("has no wheel 4"));
    steps(50);
    // A NaN force taken into the simulation would spread to the position within these steps, so a
    // finite height shows that the bad drive was dropped and not just reported.
    EXPECT_TRUE(std::isfinite(world_->position(chassis).y));
    EXPECT_TRUE(world_->wheel(v, 0).contact);
}

}  // namespace
