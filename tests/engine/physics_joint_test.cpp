/*
 * Checks the ball joint of the Bullet physics world through the physics_world interface, without a
 * runtime or scene. The fixture builds a fresh world without gravity, with two boxes coupled
 * between them, and the tests drive the puller by setting its velocity and stepping the world.
 * Whether the coupling holds is judged by how far apart the two pivots are in world space. Refused
 * calls are judged by the returned handle and the debug log, which is cleared beforehand.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr float dt = 1.0f / 50.0f;

// The extents are halves, so the box is 1 by 1 by 2. A mass of 0 makes a static body, which the
// refusal test uses.
body_desc box(vec3 position, float mass, vec3 center = {}) {
    body_desc d;
    d.half_extents = {0.5f, 0.5f, 1.0f};
    d.position = position;
    d.center = center;
    d.mass = mass;
    return d;
}

// A puller and a towed box joined at the puller's back and the towed box's front, in the air.
class JointTest : public ::testing::Test {
protected:
    void SetUp() override {
        debug_log::clear();
        world->set_gravity({});
        puller = world->add_body(box({0, 5, 0}, 1000));
        towed = world->add_body(box({0, 5, -2.5f}, 500));
        // The boxes start half a unit apart, the puller's back at z = -1 and the towed front at
        // -1.5. A towed box that swings could touch the puller, and the contact would then work
        // against the joint.
        world->ignore_collision(puller, towed);
        // Pivots are in each body's own space and meet at one point: 0 - 1.25 and -2.5 + 1.25 are
        // both z = -1.25, so the joint starts without strain.
        joint = world->add_ball_joint(puller, {0, 0, -1.25f}, towed, {0, 0, 1.25f});
    }

    // Turns each local pivot by its body's rotation and adds the body's position; the difference
    // is zero while the coupling holds exactly. The offsets must match those given to
    // add_ball_joint.
    vec3 pivot_gap() const {
        vec3 a = world->position(puller) + rotate(world->rotation(puller), vec3{0, 0, -1.25f});
        vec3 b = world->position(towed) + rotate(world->rotation(towed), vec3{0, 0, 1.25f});
        return a - b;
    }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) world->step(dt);
    }

    std::unique_ptr<physics_world> world = make_bullet_physics_world();
    body_handle puller = no_body, towed = no_body;
    joint_handle joint = no_joint;
};

TEST_F(JointTest, TheTowedBodyFollowsAndTheCouplingHolds) {
    ASSERT_NE(joint, no_joint);
    for (int i = 0; i < 100; ++i) {
        // Set anew before each step, because the towed mass drags on the puller and would slow it
        // down.
        world->set_linear_velocity(puller, {3, 0, 6});
        world->step(dt);
        EXPECT_LT(length(pivot_gap()), 0.05f) << "step " << i;
    }
    // In 100 steps, 2 seconds, the puller covers about 12 along z, so a towed body that started at
    // -2.5 must be well past 4.
    EXPECT_GT(world->position(towed).z, 4.0f);
    // Pulled from off its line, the towed body swings round behind the puller rather than staying put.
    EXPECT_GT(world->position(towed).x, 1.0f);
}

// Moving a centre of mass after the joint was made must not shift the pivots, which stay measured
// from the body's pose. If they moved along with the centre, the gap would open by about that
// offset.
TEST_F(JointTest, ACouplingOffsetFromTheCentreOfMassStaysWhereItWas) {
    world->set_center_of_mass(towed, {0, -0.3f, -0.4f});
    world->set_center_of_mass(puller, {0, 0.2f, 0.5f});
    for (int i = 0; i < 60; ++i) {
        world->set_linear_velocity(puller, {0, 0, 5});
        world->step(dt);
    }
    EXPECT_LT(length(pivot_gap()), 0.05f);
}

TEST_F(JointTest, RemovedJointsAndBodiesLetGo) {
    world->remove_joint(joint);
    EXPECT_FALSE(world->has_joint(joint));
    world->set_linear_velocity(puller, {0, 0, 5});
    run(50);
    EXPECT_NEAR(world->position(towed).z, -2.5f, 1e-3f);

    joint_handle again = world->add_ball_joint(puller, {0, 0, -1.25f}, towed, {0, 0, 1.25f});
    ASSERT_TRUE(world->has_joint(again));
    // Removing a body takes its joints with it, so a joint handle may become unknown without a
    // call to remove_joint.
    world->remove_body(towed);
    EXPECT_FALSE(world->has_joint(again));
    run(5);  // the puller steps on without its partner
}

// Disabling a body suspends its joint but keeps the handle valid, and the joint works again once
// the body is enabled.
TEST_F(JointTest, ADisabledBodyRestsItsJointUntilEnabled) {
    world->set_enabled(towed, false);
    world->set_linear_velocity(puller, {0, 0, 5});
    run(25);
    EXPECT_NEAR(world->position(towed).z, -2.5f, 1e-3f);
    EXPECT_TRUE(world->has_joint(joint));

    world->set_enabled(towed, true);
    // The puller has gone on for half a second, so the towed body is put back at its first offset
    // of 2.5 behind it; otherwise the joint would wake up stretched.
    world->set_pose(towed, world->position(puller) + vec3{0, 0, -2.5f}, world->rotation(puller));
    for (int i = 0; i < 50; ++i) {
        world->set_linear_velocity(puller, {0, 0, 5});
        world->step(dt);
    }
    EXPECT_LT(length(pivot_gap()), 0.05f);
}

TEST_F(JointTest, RefusesWhatCannotBeJoined) {
    body_handle ground = world->add_body(box({0, 0, 0}, 0));
    struct refused { const char* name; body_handle a, b; vec3 pivot; };
    const refused cases[] = {
        {"a static body", puller, ground, {}},
        {"a body with itself", puller, puller, {}},
        {"an unknown body", puller, 999, {}},
        {"a pivot that is not finite", puller, towed, {0, std::numeric_limits<float>::quiet_NaN(), 0}},
    };
    for (const refused& c : cases) {
        // Cleared for each case, so that a line found afterwards belongs to this refusal and not
        // to an earlier one.
        debug_log::clear();
        EXPECT_EQ(world->add_ball_joint(c.a, c.pivot, c.b, {}), no_joint) << c.name;
        EXPECT_FALSE(debug_log::lines().empty()) << c.name << " is refused without a word";
    }
    world->remove_joint(12345);
    EXPECT_TRUE(debug_log::contains("unknown joint handle 12345"));
}

}  // namespace
}  // namespace engine
