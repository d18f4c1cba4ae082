// The trailer on real ground: wheel models kept on the wheel colliders, torque only on wheels
// that touch the ground, and its body set up on the first frame.
#include <string>

#include "engine/physics_components.h"
#include "engine/wheel_collider.h"
#include "game/missions/trailer.h"
#include "tests/missions/world_fixture.h"

namespace worldtest {
namespace {

// Ground: a static box whose top is y = 0.5 over x in -5..5. The trailer: a kinematic box 20
// wide with its bottom at y = 1.5. Wheels (radius 0.5, reach 0.3 below them):
//   Grounded at y 1.2, over the ground: 0.7 above it, within radius + reach.
//   Hanging at y 1.2, at x 8, past the ground's edge.
//   Inside at the trailer's centre with a long reach: its ray leaves the trailer's own box
//   first, which is not ground, then meets the ground.
//   InsideHigh the same, but its reach ends before the ground.
//   Above sits over the trailer's top, which is within its reach; but that is its own body.
json trailer_scene() {
    auto wheel = [](const std::string& name, engine::vec3 local, float reach) {
        return object(name, local, json::array({{{"type", "WheelCollider"}, {"radius", 0.5}, {"suspension_distance", reach}}}));
    };
    json trailer = tagged(
        object("Trailer", {0, 2, 0},
               json::array({{{"type", "Rigidbody"}, {"is_kinematic", true}, {"mass", 200}}, box({20, 1, 4}),
                            {{"type", "Trailer"},
                             {"Wheel_Colliders", {"Trailer/Grounded", "Trailer/Hanging", "Trailer/Inside", "Trailer/InsideHigh", "Trailer/Above"}},
                             {"Wheel_Transforms", {"Models/Grounded", "Models/Hanging", "Models/Inside", "Models/InsideHigh", "Models/Above"}},
                             {"centerOfMass", {0, -0.5, 0.25}}}}),
               json::array({wheel("Grounded", {0, -0.8f, 0}, 0.3f), wheel("Hanging", {8, -0.8f, 0}, 0.3f),
                            wheel("Inside", {2, 0, 0}, 1.2f), wheel("InsideHigh", {-2, 0, 0}, 0.5f),
                            wheel("Above", {4, 1, 0}, 0.5f)})),
        "Trailer");
    json models = object("Models", {}, json::array(),
                         json::array({object("Grounded", {}), object("Hanging", {}), object("Inside", {}), object("InsideHigh", {}), object("Above", {})}));
    return json::array({object("Ground", {0, 0, 0}, json::array({box({10, 1, 10})})), trailer, models});
}

class TrailerOnGround : public world_fixture {
protected:
    void SetUp() override {
        world_fixture::SetUp();
        start(trailer_scene());
        frames(2);
    }
    engine::wheel_collider* wheel(const std::string& name) { return get<engine::wheel_collider>("Trailer/" + name); }
};

TEST_F(TrailerOnGround, TorqueGoesOnlyToGroundedWheels) {
    struct row {
        const char* wheel;
        bool grounded;
    };
    for (auto [name, grounded] : {row{"Grounded", true}, row{"Hanging", false}, row{"Inside", true}, row{"InsideHigh", false},
                                 row{"Above", false}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(wheel(name)->is_grounded(), grounded);
        EXPECT_FLOAT_EQ(wheel(name)->motor_torque, grounded ? 0.3f : 0.0f);
        EXPECT_FLOAT_EQ(wheel(name)->brake_torque, 0.0f);
        EXPECT_FLOAT_EQ(wheel(name)->steer_angle, 0.0f);
    }
}

TEST_F(TrailerOnGround, LiftingTheTrailerTakesTheTorqueAway) {
    move_to("Trailer", {0, 10, 0});
    EXPECT_FLOAT_EQ(wheel("Grounded")->motor_torque, 0.0f);
    move_to("Trailer", {0, 2, 0});
    EXPECT_FLOAT_EQ(wheel("Grounded")->motor_torque, 0.3f);
}

TEST_F(TrailerOnGround, WheelModelsSitOnTheGroundOrHangAtFullReach) {
    // Grounded: centre one radius above the ground's top. Hanging: its full reach below its object.
    EXPECT_TRUE(near(at("Models/Grounded")->position(), {0, 1.0f, 0}, 1e-3f));
    EXPECT_TRUE(near(at("Models/Hanging")->position(), {8, 0.9f, 0}, 1e-3f));
    EXPECT_TRUE(near(at("Models/Inside")->position(), {2, 1.0f, 0}, 1e-3f));
    EXPECT_TRUE(near(at("Models/InsideHigh")->position(), {-2, 1.5f, 0}, 1e-3f));
    EXPECT_TRUE(near(at("Models/Above")->position(), {4, 2.5f, 0}, 1e-3f));
}

TEST_F(TrailerOnGround, WheelModelsFollowSteeringAndTheTrailersTurn) {
    wheel("Grounded")->steer_angle = 30;
    at("Trailer")->set_euler_angles({0, 90, 0});
    frames(3);
    engine::quat expected = at("Trailer")->rotation() * engine::angle_axis(30, {0, 1, 0});
    EXPECT_TRUE(same_rotation(at("Models/Grounded")->rotation(), expected));
    EXPECT_TRUE(same_rotation(at("Models/Hanging")->rotation(), at("Trailer")->rotation()));
}

TEST_F(TrailerOnGround, BodyGetsTheCentreOfMassAndInterpolation) {
    auto* body = get<engine::rigidbody>("Trailer");
    EXPECT_EQ(wheel("Grounded")->attached_body(), body);
    EXPECT_TRUE(near(body->center_of_mass, {0, -0.5f, 0.25f}));
    EXPECT_TRUE(body->interpolate);
}

}  // namespace
}  // namespace worldtest
