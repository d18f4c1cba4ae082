/*
 * Drives the Bullet backend through the engine's physics_world interface and checks what a game
 * can rely on: resting, contacts, trigger overlaps, ray casts, interpolation, sleep, mass changes
 * and the handling of bad input. Small builders make body descriptions, a fixture owns a fresh
 * world for each test, and the tests add bodies, step by a fixed 1/60 s and read the results.
 * Contacts and overlaps are gathered by a step, while ray casts and poses answer at once. The
 * debug log is shared between tests, so it is cleared before a warning is looked for.
 */
#include "engine/backends/bullet/bullet_physics_world.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// Simulated seconds per step, so 60 steps are one second. Several expected numbers below, such as
// 0.1 m for one step at 6 m/s, depend on it.
constexpr float dt = 1.0f / 60.0f;

// Sizes are half extents, so a box at height 1 with a half height of 1 stands from 0 to 2. Leaving
// the mass at 0 makes the body static.
body_desc box(vec3 position, vec3 half_extents, float mass = 0.0f) {
    body_desc d;
    d.shape = shape_kind::box;
    d.half_extents = half_extents;
    d.position = position;
    d.mass = mass;
    return d;
}

// As with boxes, a sphere without a mass is static and is not moved by gravity.
body_desc sphere(vec3 position, float radius, float mass = 0.0f) {
    body_desc d;
    d.shape = shape_kind::sphere;
    d.radius = radius;
    d.position = position;
    d.mass = mass;
    return d;
}

// This and the two helpers below take a description by value and return the changed copy, so they
// can be nested around a builder without touching the original.
body_desc kinematic(body_desc d) {
    d.kinematic = true;
    return d;
}

body_desc trigger(body_desc d) {
    d.trigger = true;
    return d;
}

body_desc on_layer(body_desc d, int layer) {
    d.layer = layer;
    return d;
}

// The tolerance applies to each axis on its own, not to the distance between the two points.
void expect_near(vec3 actual, vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The world is a member with an initialiser, and the test framework builds a new fixture for every
// test. Handles therefore start afresh and no body is left over from another test.
class bullet_world_test : public ::testing::Test {
protected:
    void SetUp() override { debug_log::clear(); }

    // A 40 m square slab whose top face is y = 0.
    body_handle add_ground() { return world->add_body(box({0, -0.5f, 0}, {20, 0.5f, 20})); }

    // Steps with nothing in between. Contacts and overlaps read afterwards are those of the last
    // step, not a sum over the run.
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world->step(dt);
    }

    std::unique_ptr<physics_world> world = make_bullet_physics_world();
};

struct resting_case {
    const char* name;
    body_desc body;
    float rest_height;  // of the body's origin
};

// Makes the test framework print the case's name instead of the raw bytes of the structure.
void PrintTo(const resting_case& c, std::ostream* os) { *os << c.name; }

class resting_test : public bullet_world_test, public ::testing::WithParamInterface<resting_case> {};

// Origin and shape need not coincide, so the expected height is that of the origin. A shape raised
// by 1 m with a half height of 0.5 m rests with its centre at 0.5 and its origin at 0.5 - 1 =
// -0.5.
TEST_P(resting_test, falls_onto_the_ground_and_rests_at_its_height) {
    add_ground();
    body_handle body = world->add_body(GetParam().body);
    // Five seconds: well under one to fall, and the rest for the body to settle and be put to
    // sleep.
    run(300);
    vec3 p = world->position(body);
    EXPECT_NEAR(p.y, GetParam().rest_height, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_LT(length(world->linear_velocity(body)), 0.05f);
    // Low speed is not enough: the body must also have been put to sleep, a state that several
    // later tests build on.
    EXPECT_TRUE(world->is_sleeping(body));
}

// Its origin starts at 4 m and its shape at 5 m, so it falls 4.5 m before the bottom face lands.
body_desc offset_box() {
    body_desc d = box({0, 4, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
    d.center = {0, 1, 0};
    return d;
}

INSTANTIATE_TEST_SUITE_P(shapes, resting_test,
                         ::testing::Values(resting_case{"sphere", sphere({0, 3, 0}, 0.5f, 1.0f), 0.5f},
                                           resting_case{"flat_box", box({0, 2, 0}, {0.5f, 0.25f, 0.5f}, 3.0f), 0.25f},
                                           // The shape sits 1 m above the origin, so the origin rests below the ground.
                                           resting_case{"box_with_offset_shape", offset_box(), -0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(bullet_world_test, contact_reports_the_impact_speed_of_a_landing_sphere) {
    body_handle ground = add_ground();
    body_handle ball = world->add_body(sphere({0, 3, 0}, 0.5f, 1.0f));
    int steps = 0;
    // Stops at the first step that reports a contact, because the speed at impact is gone once the
    // solver has stopped the ball. Falling 2.5 m takes about 0.71 s or 43 steps, so the limit of
    // 120 is reached only if no contact comes.
    while (world->contacts().empty() && steps < 120) {
        world->step(dt);
        ++steps;
    }
    std::vector<contact_report> contacts = world->contacts();
    ASSERT_FALSE(contacts.empty());
    const contact_report& c = contacts.front();
    // The body with the lower handle comes first. The ground was added before the ball, so it is
    // a.
    EXPECT_EQ(c.a, ground);
    EXPECT_EQ(c.b, ball);
    expect_near(c.point, {0, 0, 0}, 0.05f);
    // Dropped 2.5 m: the ground approaches the sphere at about sqrt(2 g h) upwards.
    float impact = std::sqrt(2.0f * 9.81f * 2.5f);
    // The velocity is that of a as seen from b: the ground is still and the ball falls, so y is
    // positive. sqrt(2 * 9.81 * 2.5) is about 7.0 m/s, and the 10 percent margin covers the coarse
    // steps.
    EXPECT_NEAR(c.relative_velocity.y, impact, 0.1f * impact);
    EXPECT_NEAR(c.relative_velocity.x, 0.0f, 1e-3f);
}

// The ball has to fall through the zone, which fills the space from 0 to 2 m, and come to rest on
// the ground below.
TEST_F(bullet_world_test, triggers_take_no_part_in_contacts_and_do_not_push) {
    add_ground();
    body_handle zone = world->add_body(trigger(box({0, 1, 0}, {1, 1, 1})));
    body_handle ball = world->add_body(sphere({0, 3, 0}, 0.5f, 1.0f));
    run(120);
    EXPECT_NEAR(world->position(ball).y, 0.5f, 0.02f);
    // The ball on the ground must give a contact; with an empty list the loop below would check
    // nothing.
    ASSERT_FALSE(world->contacts().empty());
    for (const contact_report& c : world->contacts()) EXPECT_TRUE(c.a != zone && c.b != zone);
}

// Triggers float in a world without gravity so every kind of body stays where it is put.
class trigger_test : public bullet_world_test {
protected:
    // The base set-up has to run too, because it clears the log. Gravity goes after that, before
    // any body is added.
    void SetUp() override {
        bullet_world_test::SetUp();
        world->set_gravity({0, 0, 0});
    }

    // Overlaps are refreshed by a step, so a pose set before this call is seen in its result.
    std::vector<overlap_pair> overlaps_after_step() {
        world->step(dt);
        return world->trigger_overlaps();
    }
};

// For boxes the reach is the sum of the half extents along x, 1 + 0.4 = 1.4; for the spheres it is
// the sum of the radii, 1 + 0.3 = 1.3.
struct mover_case {
    const char* name;
    body_desc zone;
    body_desc mover;
    float reach;  // centre distance along x at which the two shapes just touch
};

void PrintTo(const mover_case& c, std::ostream* os) { *os << c.name; }

class trigger_mover_test : public trigger_test, public ::testing::WithParamInterface<mover_case> {};

// The same walk in and out is made for each pairing of static, kinematic and dynamic bodies, since
// the engine underneath does not treat these kinds alike when it looks for pairs.
TEST_P(trigger_mover_test, overlap_appears_when_moved_in_and_goes_when_moved_out) {
    const vec3 outside{6, 1, 0}, inside{0.5f, 1, 0};
    body_desc mover = GetParam().mover;
    // The cases leave the mover's position open, and the test sets it before the body is added, so
    // the body starts outside the zone.
    mover.position = outside;
    body_handle zone = world->add_body(GetParam().zone);
    body_handle body = world->add_body(mover);
    EXPECT_TRUE(overlaps_after_step().empty());

    world->set_pose(body, inside, {});
    // Moving a body does not change the reported overlaps by itself; they stay as the last step
    // left them until the next one.
    EXPECT_TRUE(world->trigger_overlaps().empty()) << "reported before a step";
    EXPECT_EQ(overlaps_after_step(), (std::vector<overlap_pair>{{zone, body}}));
    EXPECT_EQ(overlaps_after_step(), (std::vector<overlap_pair>{{zone, body}})) << "an overlap lasts while it holds";

    // The gap has to count as outside although it is small. A physics engine that keeps a margin
    // around its shapes could report the pair here.
    world->set_pose(body, {GetParam().reach + 0.005f, 1, 0}, {});
    EXPECT_TRUE(overlaps_after_step().empty()) << "5 mm apart";
    world->set_pose(body, {GetParam().reach - 0.02f, 1, 0}, {});
    EXPECT_EQ(overlaps_after_step().size(), 1u) << "20 mm deep";
    world->set_pose(body, outside, {});
    EXPECT_TRUE(overlaps_after_step().empty());
}

INSTANTIATE_TEST_SUITE_P(
    kinds, trigger_mover_test,
    ::testing::Values(
        mover_case{"dynamic_into_static", trigger(box({0, 1, 0}, {1, 1, 1})), box({}, {0.4f, 0.4f, 0.4f}, 1.0f), 1.4f},
        mover_case{"kinematic_into_static", trigger(box({0, 1, 0}, {1, 1, 1})), kinematic(box({}, {0.4f, 0.4f, 0.4f})), 1.4f},
        mover_case{"kinematic_sphere_into_static_sphere", trigger(sphere({0, 1, 0}, 1)), kinematic(sphere({}, 0.3f)), 1.3f},
        mover_case{"static_into_kinematic", kinematic(trigger(box({0, 1, 0}, {1, 1, 1}))), box({}, {0.4f, 0.4f, 0.4f}), 1.4f}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against taking the cheap first pass, which compares boxes around the shapes, for the
// answer.
TEST_F(trigger_test, bounding_boxes_that_overlap_are_not_enough) {
    world->add_body(trigger(box({0, 1, 0}, {1, 1, 1})));
    // Beside the box's top edge: the boxes around both shapes cross, the shapes stay 5 mm apart.
    const float off = (0.5f + 0.005f) / std::sqrt(2.0f);
    // Each offset is 0.505 / sqrt(2), about 0.357, so the centre is 0.505 m from the edge, 5 mm
    // more than the radius. The ball's bounding box still starts at x = 0.857, inside the zone,
    // which ends at 1.
    body_handle ball = world->add_body(kinematic(sphere({1 + off, 2 + off, 0}, 0.5f)));
    EXPECT_TRUE(overlaps_after_step().empty());
    // Now the centre is sqrt(0.3^2 + 0.3^2), about 0.424 m from the edge, less than the radius, so
    // the shapes really meet.
    world->set_pose(ball, {1.3f, 2.3f, 0}, {});
    EXPECT_EQ(overlaps_after_step().size(), 1u);
}

// Static, kinematic and dynamic triggers overlap one another here, so no mixture of kinds may
// produce a pair.
TEST_F(trigger_test, triggers_do_not_report_each_other) {
    world->add_body(trigger(box({0, 1, 0}, {1, 1, 1})));
    world->add_body(kinematic(trigger(box({0.5f, 1, 0}, {1, 1, 1}))));
    world->add_body(trigger(sphere({0, 1, 0.5f}, 1, 1.0f)));
    EXPECT_TRUE(overlaps_after_step().empty());
    // A second step shows that the list stays empty once the pairs have been seen before.
    EXPECT_TRUE(overlaps_after_step().empty());
}

// Pairs are sorted by the trigger's handle, then by the other body's, so game code receives them
// in the same order whatever order the bodies entered in.
TEST_F(trigger_test, each_pair_is_reported_once_in_handle_order) {
    body_handle zone_a = world->add_body(trigger(box({0, 1, 0}, {1, 1, 1})));
    body_handle zone_b = world->add_body(kinematic(trigger(sphere({0, 1, 0}, 2))));
    body_handle first = world->add_body(kinematic(box({9, 1, 0}, {0.3f, 0.3f, 0.3f})));
    body_handle second = world->add_body(box({-9, 1, 0}, {0.3f, 0.3f, 0.3f}, 1.0f));
    // A moved centre of mass must not shift the shape or add a second entry for the same body.
    world->set_center_of_mass(second, {0.1f, 0, 0});
    // The later handle enters first, so Bullet finds the pairs out of order.
    world->set_pose(second, {0, 1, 0.5f}, {});
    EXPECT_EQ(overlaps_after_step(), (std::vector<overlap_pair>{{zone_a, second}, {zone_b, second}}));
    world->set_pose(first, {0, 1, -0.5f}, {});
    std::vector<overlap_pair> expected{{zone_a, first}, {zone_a, second}, {zone_b, first}, {zone_b, second}};
    // The first body entered last but comes before the second in both zones, which is the sorting
    // at work.
    EXPECT_EQ(overlaps_after_step(), expected);
}

// Bullet skips much of its work for sleeping bodies. An overlap must neither vanish when the ball
// falls asleep nor be missed when a zone is moved over a ball already asleep.
TEST_F(trigger_test, a_sleeping_body_is_seen_by_a_trigger_that_stays_or_moves) {
    world->set_gravity({0, -9.81f, 0});
    add_ground();
    body_handle zone = world->add_body(trigger(box({0, 1, 0}, {1, 1, 1})));
    body_handle roaming = world->add_body(trigger(box({6, 1, 0}, {1, 1, 1})));
    body_handle ball = world->add_body(sphere({0, 0.5f, 0}, 0.5f, 1.0f));
    run(300);
    // If the ball were still awake, the rest of the test would say nothing about sleeping bodies,
    // so it stops here.
    ASSERT_TRUE(world->is_sleeping(ball));
    EXPECT_EQ(world->trigger_overlaps(), (std::vector<overlap_pair>{{zone, ball}}));

    // The zone now spans x from 0 to 2 and the ball from -0.5 to 0.5, so they share half a metre.
    world->set_pose(roaming, {1, 1, 0}, {});
    EXPECT_EQ(overlaps_after_step(), (std::vector<overlap_pair>{{zone, ball}, {roaming, ball}}));
    // The zone's near face moves to x = 0.505, just beyond the ball's side at 0.5.
    world->set_pose(roaming, {1.505f, 1, 0}, {});
    EXPECT_EQ(overlaps_after_step(), (std::vector<overlap_pair>{{zone, ball}})) << "5 mm apart";
    EXPECT_TRUE(world->is_sleeping(ball)) << "triggers do not wake what they watch";
}

TEST_F(trigger_test, a_disabled_body_leaves_at_once_and_returns_when_enabled) {
    body_handle zone = world->add_body(trigger(box({0, 1, 0}, {1, 1, 1})));
    body_handle car = world->add_body(kinematic(box({0, 1, 0}, {0.4f, 0.4f, 0.4f})));
    ASSERT_EQ(overlaps_after_step().size(), 1u);
    world->set_enabled(car, false);
    // Disabling takes the body out of the current list without waiting for a step, so no code can
    // react to a body that is already off.
    EXPECT_TRUE(world->trigger_overlaps().empty());
    EXPECT_TRUE(overlaps_after_step().empty());
    // Enabling works the other way round: the pair is looked for again after the next step.
    world->set_enabled(car, true);
    EXPECT_EQ(overlaps_after_step(), (std::vector<overlap_pair>{{zone, car}}));
}

// Ground on layer 0; along +z from (0,1,0): a trigger, a wall on layer 3 at 4.5 m, a wall on layer 5 at 9.5 m.
class ray_test : public bullet_world_test {
protected:
    // The trigger stands between the origin of most rays and the walls, so a ray that stopped at
    // triggers would be caught by the tests below. No step is run, so the rays must work on bodies
    // that were just added.
    void SetUp() override {
        bullet_world_test::SetUp();
        ground = add_ground();
        world->add_body(trigger(box({0, 1, 2}, {1, 1, 0.5f})));
        body_desc near_desc = on_layer(box({0, 1, 5}, {1, 1, 0.5f}), 3);
        // The address is only compared, never read. The marker belongs to the fixture, so it
        // outlives the world's use of it within the test.
        near_desc.user = &near_marker;
        near_wall = world->add_body(near_desc);
        far_wall = world->add_body(on_layer(box({0, 1, 10}, {1, 1, 0.5f}), 5));
    }

    int near_marker = 0;
    body_handle ground = no_body, near_wall = no_body, far_wall = no_body;
};

// The normal and distance count only when a hit is expected; for a miss the test returns before it
// reads them.
struct ray_case {
    const char* name;
    vec3 origin, direction;
    float max_distance;
    std::uint32_t mask;
    int expected;  // 0 none, 1 ground, 2 near wall, 3 far wall
    float distance;
    vec3 normal;
};

void PrintTo(const ray_case& c, std::ostream* os) { *os << c.name; }

class ray_case_test : public ray_test, public ::testing::WithParamInterface<ray_case> {};

// Bit n of the mask lets a ray see layer n. Without bit 3 the near wall is passed and the far one
// is hit at 9.5 m, and an empty mask sees nothing.
TEST_P(ray_case_test, finds_the_closest_solid_hit_on_the_masked_layers) {
    const ray_case& c = GetParam();
    std::optional<ray_hit> hit = world->ray_cast(c.origin, c.direction, c.max_distance, c.mask);
    if (c.expected == 0) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    // Handles exist only once the fixture has added its bodies, so the cases name a body by its
    // index in this table.
    body_handle expected[] = {no_body, ground, near_wall, far_wall};
    EXPECT_EQ(hit->body, expected[c.expected]);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The distance is in metres along the unit direction, however long the given direction is: (0,
    // 0, 7) still hits at 4.5. The slanted ray from 1 m up reaches the ground at z = 1, which is
    // sqrt(2) m away.
    expect_near(hit->point, c.origin + normalized(c.direction) * c.distance, 1e-3f);
    expect_near(hit->normal, c.normal, 1e-3f);
}

// Every bit set, so no layer is filtered out.
constexpr std::uint32_t all = 0xffffffffu;
INSTANTIATE_TEST_SUITE_P(
    cases, ray_case_test,
    ::testing::Values(ray_case{"through_the_trigger", {0, 1, 0}, {0, 0, 1}, 20, all, 2, 4.5f, {0, 0, -1}},
                      ray_case{"long_direction_is_normalised", {0, 1, 0}, {0, 0, 7}, 20, all, 2, 4.5f, {0, 0, -1}},
                      ray_case{"mask_without_layer_3", {0, 1, 0}, {0, 0, 1}, 20, ~(1u << 3), 3, 9.5f, {0, 0, -1}},
                      ray_case{"mask_of_layer_5_only", {0, 1, 0}, {0, 0, 1}, 20, 1u << 5, 3, 9.5f, {0, 0, -1}},
                      ray_case{"too_short", {0, 1, 0}, {0, 0, 1}, 4, all, 0, 0, {}},
                      ray_case{"empty_mask", {0, 1, 0}, {0, 0, 1}, 20, 0, 0, 0, {}},
                      ray_case{"down_onto_the_ground", {3, 5, 0}, {0, -1, 0}, 20, 1u, 1, 5.0f, {0, 1, 0}},
                      ray_case{"ground_masked_out", {3, 5, 0}, {0, -1, 0}, 20, ~1u, 0, 0, {}},
                      ray_case{"slanted", {0, 1, 0}, {0, -1, 1}, 20, all, 1, std::sqrt(2.0f), {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The batch must answer each ray exactly as a cast of its own would, whatever else stands near.
TEST_F(ray_test, a_batch_of_rays_answers_each_as_its_own_cast_would) {
    // These extra bodies put a dynamic and a kinematic target near the rays, so the batch has more
    // than static walls to sort out.
    world->add_body(box({4, 1, 7}, {0.5f, 1, 0.5f}, 2.0f));
    world->add_body(kinematic(sphere({-3, 1, 6}, 0.8f)));
    world->add_body(box({30, 1, 0}, {1, 1, 1}));  // well away from every ray
    // Brings the bodies added above into the state the world has after a step before any ray is
    // cast.
    run(1);
    // Through the trigger, too short, down, slanted, into the dynamic box, over and into the
    // sphere, from inside the near wall, sideways into nothing.
    const std::vector<physics_world::ray_query> rays = {
        {{0, 1, 0}, {0, 0, 1}, 20},    {{0, 1, 0}, {0, 0, 1}, 4},        {{3, 5, 0}, {0, -1, 0}, 20},
        {{0, 1, 0}, {0, -1, 1}, 20},   {{4, 1, 0}, {0, 0, 1}, 20},       {{-3, 2.5f, 0}, {0, 0, 1}, 20},
        {{-3, 1.2f, 0}, {0, 0, 1}, 20}, {{0, 1, 5}, {0, 0, 1}, 20},      {{0, 3, 0}, {-1, 0, 0}, 20}};
    std::vector<std::optional<ray_hit>> hits;
    // Fills the given list with one entry per ray in the same order, an empty entry for a miss.
    world->ray_casts(rays, hits);
    ASSERT_EQ(hits.size(), rays.size());
    for (std::size_t i = 0; i < rays.size(); ++i) {
        SCOPED_TRACE(i);
        // The single cast is the reference, so the test needs no hand-made answer for each ray.
        // This one runs without a mask, as the batch does.
        auto alone = world->ray_cast(rays[i].origin, rays[i].direction, rays[i].max_distance);
        ASSERT_EQ(hits[i].has_value(), alone.has_value());
        // Both missed, so there is no body, distance or normal to compare.
        if (!alone) continue;
        EXPECT_EQ(hits[i]->body, alone->body);
        EXPECT_EQ(hits[i]->user, alone->user);
        EXPECT_NEAR(hits[i]->distance, alone->distance, 1e-4f);
        expect_near(hits[i]->normal, alone->normal, 1e-4f);
    }
    // A bad ray in the batch warns and misses; the others are still answered.
    world->ray_casts({{{0, 1, 0}, {0, 0, 0}, 20}, rays[0]}, hits);
    // The list still held the nine results from before, so it must be resized to the new batch and
    // not appended to.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FALSE(hits[0].has_value());
    ASSERT_TRUE(hits[1].has_value());
    EXPECT_EQ(hits[1]->body, near_wall);
}

// The skip function is handed the user pointer of a body that was hit. Answering true lets the ray
// go on to the next body behind it, so with the near wall skipped the far one is found at 9.5 m.
TEST_F(ray_test, a_skipping_cast_passes_through_what_it_is_told_to) {
    struct case_ {
        const char* name;
        std::function<bool(void*)> skip;
        body_handle expected;
        float distance;
    };
    // An empty function is allowed and skips nothing, which gives the same answer as a plain cast.
    for (const case_& c : {case_{"nothing_skipped", {}, near_wall, 4.5f},
                           case_{"near_wall_skipped", [&](void* u) { return u == &near_marker; }, far_wall, 9.5f},
                           case_{"everything_skipped", [](void*) { return true; }, no_body, 0}}) {
        SCOPED_TRACE(c.name);
        auto hit = world->ray_cast_skipping({0, 1, 0}, {0, 0, 1}, 20, all, c.skip);
        if (c.expected == no_body) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->body, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        expect_near(hit->point, {0, 1, c.distance}, 1e-3f);
    }
    // The layer mask still holds.
    auto masked = world->ray_cast_skipping({0, 1, 0}, {0, 0, 1}, 20, 1u << 5, [](void*) { return false; });
    // The function skips nothing here, so it is the mask that takes the ray past the near wall.
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->body, far_wall);
}

TEST_F(ray_test, hit_carries_the_bodys_user_pointer) {
    std::optional<ray_hit> hit = world->ray_cast({0, 1, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->user, &near_marker);
}

// Rays follow a new pose, and a body switched off or on, straight away. This differs from trigger
// overlaps, which need a step to pick up a change of pose.
TEST_F(ray_test, sees_moved_and_disabled_bodies_without_a_step) {
    world->set_pose(near_wall, {0, 1, 3}, {});
    // The wall's centre is now at z = 3 and it is 0.5 m thick to each side, so its face is at 2.5.
    EXPECT_NEAR(world->ray_cast({0, 1, 0}, {0, 0, 1}, 20)->distance, 2.5f, 1e-3f);
    world->set_enabled(near_wall, false);
    EXPECT_EQ(world->ray_cast({0, 1, 0}, {0, 0, 1}, 20)->body, far_wall);
    world->set_enabled(near_wall, true);
    EXPECT_EQ(world->ray_cast({0, 1, 0}, {0, 0, 1}, 20)->body, near_wall);
}

// The end state of a run in a form that can be compared exactly. Floats are kept as their bit
// patterns, so even a difference in the last place shows, as does 0 against -0.
struct snapshot {
    std::vector<std::uint32_t> bits;
    std::vector<overlap_pair> overlaps;
    std::size_t contacts = 0;

    void add(vec3 v) {
        for (float f : {v.x, v.y, v.z}) bits.push_back(std::bit_cast<std::uint32_t>(f));
    }
    void add(quat q) {
        for (float f : {q.x, q.y, q.z, q.w}) bits.push_back(std::bit_cast<std::uint32_t>(f));
    }
};

// Boxes tumble onto each other and a sphere while a kinematic pusher sweeps through a trigger.
snapshot run_busy_scene(int steps) {
    // Builds its own world, so that two calls share nothing and any difference between them comes
    // from the simulation itself.
    auto world = make_bullet_physics_world();
    world->add_body(box({0, -0.5f, 0}, {20, 0.5f, 20}));
    std::vector<body_handle> movers;
    for (int i = 0; i < 8; ++i) {
        // The boxes start 1.1 m apart in height but are 1 m tall and turned, so they soon collide.
        // Their masses run from 1 to 8, so the pile does not settle evenly.
        body_desc d = box({0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)}, {0.5f, 0.5f, 0.5f}, 1.0f + float(i));
        d.rotation = angle_axis(17.0f * float(i), {1, 2, 3});
        movers.push_back(world->add_body(d));
    }
    movers.push_back(world->add_body(sphere({1, 0.5f, 1}, 0.5f, 2.0f)));
    // Kinematic, so it pushes the boxes without being pushed back. Over 240 steps it goes from x =
    // -4 to 7.95 and crosses the trigger, which spans 1 to 3.
    body_handle pusher = world->add_body(kinematic(box({-4, 0.5f, 0}, {0.5f, 0.5f, 2})));
    world->add_body(trigger(box({2, 1, 0}, {1, 1, 1})));
    // Covers bodies whose centre of mass is not at their origin, where a pose has to be converted
    // on its way in and out.
    world->set_center_of_mass(movers[2], {0.2f, -0.3f, 0});
    snapshot s;
    for (int i = 0; i < steps; ++i) {
        world->set_pose(pusher, {-4 + 0.05f * float(i), 0.5f, 0}, angle_axis(float(i), {0, 1, 0}));
        world->step(dt);
        // Summed over the whole run, so a contact that differs halfway shows even if both runs end
        // alike.
        s.contacts += world->contacts().size();
    }
    for (body_handle b : movers) {
        s.add(world->position(b));
        s.add(world->rotation(b));
        s.add(world->linear_velocity(b));
        s.add(world->angular_velocity(b));
    }
    s.overlaps = world->trigger_overlaps();
    return s;
}

// Exact repeatability within one process. It would break if results depended on memory addresses
// or on state left over from an earlier world.
TEST_F(bullet_world_test, the_same_scene_runs_to_the_same_bits) {
    snapshot first = run_busy_scene(240);
    snapshot second = run_busy_scene(240);
    EXPECT_EQ(first.bits, second.bits);
    EXPECT_EQ(first.overlaps, second.overlaps);
    EXPECT_EQ(first.contacts, second.contacts);
    // Without any contacts the two runs could agree simply because nothing had happened.
    EXPECT_GT(first.contacts, 0u);
}

// The blend goes from the pose before the last step at 0 to the pose after it at 1, which lets a
// renderer draw between fixed steps.
TEST_F(bullet_world_test, interpolated_position_blends_the_last_two_steps) {
    world->set_gravity({0, 0, 0});
    body_handle car = world->add_body(kinematic(box({0, 1, 0}, {0.5f, 0.5f, 0.5f})));
    body_handle ball = world->add_body(sphere({0, 5, 0}, 0.5f, 1.0f));
    world->set_linear_velocity(ball, {6, 0, 0});
    // Before the first step there is only one pose, so the blend returns it instead of something
    // undefined.
    expect_near(world->interpolated_position(car, 0.5f), {0, 1, 0}, 1e-6f);

    world->set_pose(car, {1, 1, 0}, {});
    world->step(dt);
    expect_near(world->interpolated_position(car, 0.0f), {0, 1, 0}, 1e-5f);
    expect_near(world->interpolated_position(car, 0.5f), {0.5f, 1, 0}, 1e-5f);
    expect_near(world->interpolated_position(car, 1.0f), {1, 1, 0}, 1e-5f);
    // A fraction above 1 is held at the newest pose and does not run on beyond it.
    expect_near(world->interpolated_position(car, 3.0f), {1, 1, 0}, 1e-5f);
    // 6 m/s for 1/60 s is 0.1 m, and half of that is 0.05.
    expect_near(world->interpolated_position(ball, 0.5f), {0.05f, 5, 0}, 1e-4f);

    world->step(dt);
    // No new pose was given, so the second step makes both ends of the blend the same and the car
    // no longer appears to move.
    expect_near(world->interpolated_position(car, 0.5f), {1, 1, 0}, 1e-5f);
    // The ball's last two positions are 0.1 and 0.2, so the middle is 0.15.
    expect_near(world->interpolated_position(ball, 0.5f), {0.15f, 5, 0}, 1e-4f);
}

// A kinematic body has no forces acting on it; its speed is worked out from how far its pose moved
// within the step. That speed is what lets it push others instead of just appearing inside them.
TEST_F(bullet_world_test, kinematic_body_moved_by_pose_pushes_with_its_velocity) {
    world->set_gravity({0, 0, 0});
    body_handle car = world->add_body(kinematic(box({0, 1, 0}, {0.5f, 0.5f, 0.5f})));
    world->set_pose(car, {0.1f, 1, 0}, {});
    world->step(dt);
    // 0.1 m in 1/60 s is 6 m/s.
    expect_near(world->linear_velocity(car), {6, 0, 0}, 1e-3f);
    expect_near(world->position(car), {0.1f, 1, 0}, 1e-6f);
    world->step(dt);
    // A step without a new pose brings the speed back to zero, or the body would go on pushing
    // although it stands still.
    expect_near(world->linear_velocity(car), {0, 0, 0}, 1e-3f);

    // A pose given while disabled is a teleport, not a move.
    world->set_enabled(car, false);
    world->set_pose(car, {5, 1, 0}, {});
    world->set_enabled(car, true);
    world->step(dt);
    // Taken as a move, 4.9 m in one step would be 294 m/s and would fling away anything it
    // touched.
    expect_near(world->linear_velocity(car), {0, 0, 0}, 1e-3f);
    expect_near(world->position(car), {5, 1, 0}, 1e-6f);
}

struct center_case {
    const char* name;
    vec3 center;  // of the shape
    vec3 center_of_mass;
    vec3 position;
    quat rotation;
};

void PrintTo(const center_case& c, std::ostream* os) { *os << c.name; }

class center_of_mass_test : public bullet_world_test, public ::testing::WithParamInterface<center_case> {};

// Bullet places a body by its centre of mass, while the engine speaks of the origin, so the
// backend has to convert between them. Changing the centre of mass must leave position, rotation
// and shape where they were.
TEST_P(center_of_mass_test, keeps_the_origin_pose) {
    const center_case& c = GetParam();
    world->set_gravity({0, 0, 0});
    // The static and the dynamic kind are both covered, since a centre of mass can be set on
    // either.
    for (float mass : {0.0f, 1.0f}) {
        body_desc d = box(c.position, {0.5f, 0.5f, 0.5f}, mass);
        d.center = c.center;
        d.rotation = c.rotation;
        body_handle body = world->add_body(d);
        world->set_center_of_mass(body, c.center_of_mass);
        expect_near(world->position(body), c.position, 1e-5f);
        quat r = world->rotation(body);
        // A quaternion and its negative mean the same rotation, so the dot product is compared by
        // its size: 1 is equal, whatever the sign.
        EXPECT_NEAR(std::fabs(r.x * c.rotation.x + r.y * c.rotation.y + r.z * c.rotation.z + r.w * c.rotation.w), 1.0f, 1e-5f);
        // One step must not shift the origin either, as it would if the conversion were right in
        // only one direction.
        world->step(dt);
        expect_near(world->position(body), c.position, 1e-5f);

        world->set_pose(body, {1, 2, 3}, {});
        expect_near(world->position(body), {1, 2, 3}, 1e-5f);
        // The shape stays where center puts it, whatever the centre of mass.
        std::optional<ray_hit> hit = world->ray_cast(vec3{1, 12, 3} + c.center, {0, -1, 0}, 20);
        ASSERT_TRUE(hit.has_value());
        // The body now stands at height 2 without rotation, so the top of the shape is at 2 + 0.5
        // plus the height of its own centre.
        EXPECT_NEAR(hit->point.y, 2.5f + c.center.y, 1e-4f);
        // The next mass places its body at the same spot, and a leftover body would get in the way
        // of its ray.
        world->remove_body(body);
    }
}

INSTANTIATE_TEST_SUITE_P(
    offsets, center_of_mass_test,
    ::testing::Values(center_case{"sideways", {}, {0.4f, 0, 0}, {2, 1, -3}, {}},
                      center_case{"low_and_turned", {}, {0, -0.4f, 0.2f}, {0, 3, 0}, angle_axis(30, {0, 1, 1})},
                      center_case{"onto_the_shape_centre", {0, 1, 0}, {0, 1, 0}, {1, 1, 1}, angle_axis(90, {0, 0, 1})},
                      center_case{"away_from_an_offset_shape", {0, 1, 0}, {0.3f, 0, 0}, {-1, 0, 2}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(bullet_world_test, centre_of_mass_beyond_the_footprint_tips_a_standing_post) {
    add_ground();
    // Posts 2 m tall on a 0.5 m square foot.
    body_handle upright = world->add_body(box({-3, 1, 0}, {0.25f, 1, 0.25f}, 5.0f));
    body_handle leaning = world->add_body(box({3, 1, 0}, {0.25f, 1, 0.25f}, 5.0f));
    // The foot reaches 0.25 m from the middle and the mass now sits at 0.4 m, beyond its edge, so
    // the post cannot stand.
    world->set_center_of_mass(leaning, {0.4f, 0, 0});
    run(240);
    // Turns the body's own up direction into world space. Near 1 in y it still stands; near 1 in x
    // it has fallen towards +x.
    EXPECT_GT(rotate(world->rotation(upright), {0, 1, 0}).y, 0.999f);
    EXPECT_GT(rotate(world->rotation(leaning), {0, 1, 0}).x, 0.9f) << "should lie on its +x side";
}

// Getters must return a default value, zero or the identity, and setters must do nothing. Each of
// them logs a warning, so a mistake in game code can be found.
TEST_F(bullet_world_test, unknown_handles_warn_and_do_no_harm) {
    body_handle removed = world->add_body(sphere({}, 1));
    world->remove_body(removed);
    std::vector<std::function<void(body_handle)>> calls{
        [&](body_handle h) { world->remove_body(h); },
        [&](body_handle h) { world->set_enabled(h, true); },
        [&](body_handle h) { world->set_pose(h, {1, 2, 3}, {}); },
        [&](body_handle h) { EXPECT_EQ(world->position(h), vec3{}); },
        [&](body_handle h) { EXPECT_EQ(world->rotation(h), quat{}); },
        [&](body_handle h) { EXPECT_EQ(world->interpolated_position(h, 0.5f), vec3{}); },
        [&](body_handle h) { world->set_linear_velocity(h, {1, 0, 0}); },
        [&](body_handle h) { EXPECT_EQ(world->linear_velocity(h), vec3{}); },
        [&](body_handle h) { world->set_angular_velocity(h, {1, 0, 0}); },
        [&](body_handle h) { EXPECT_EQ(world->angular_velocity(h), vec3{}); },
        [&](body_handle h) { world->add_force(h, {1, 0, 0}); },
        [&](body_handle h) { world->set_mass(h, 2); },
        [&](body_handle h) { world->set_center_of_mass(h, {1, 0, 0}); },
        [&](body_handle h) { EXPECT_FALSE(world->is_sleeping(h)); },
        [&](body_handle h) { world->sleep(h); },
        [&](body_handle h) { world->wake(h); },
    };
    // Three ways a handle can be wrong: never set, valid once but removed since, and never given
    // out.
    for (body_handle h : {no_body, removed, body_handle{12345}}) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // Cleared for each call, or the warning of an earlier call would satisfy the check for
            // this one.
            debug_log::clear();
            calls[i](h);
            EXPECT_TRUE(debug_log::contains("unknown body handle")) << "call " << i << " with handle " << h;
        }
    }
    // A last step shows that the world still runs after all the refused calls.
    world->step(dt);
}

// Covers values that are not finite, a negative mass, a negative time step, a ray without
// direction and one with a negative length. Let through, a single NaN would spread to whatever the
// body touches.
TEST_F(bullet_world_test, bad_values_warn_and_change_nothing) {
    body_handle ball = world->add_body(sphere({0, 5, 0}, 0.5f, 1.0f));
    const float nan = std::nanf("");
    std::vector<std::function<void()>> calls{
        [&] { world->set_pose(ball, {nan, 0, 0}, {}); },
        [&] { world->set_linear_velocity(ball, {0, nan, 0}); },
        [&] { world->add_force(ball, {0, 0, INFINITY}); },
        [&] { world->set_mass(ball, -1); },
        [&] { world->set_gravity({nan, 0, 0}); },
        [&] { world->step(-dt); },
        [&] { world->step(nan); },
        [&] { EXPECT_FALSE(world->ray_cast({0, 0, 0}, {0, 0, 0}, 10).has_value()); },
        [&] { EXPECT_FALSE(world->ray_cast({0, 0, 0}, {0, 1, 0}, -1).has_value()); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        debug_log::clear();
        calls[i]();
        EXPECT_FALSE(debug_log::lines().empty()) << "call " << i;
    }
    // A tolerance of zero: the refused calls must not have moved the ball at all.
    expect_near(world->position(ball), {0, 5, 0}, 0.0f);
    world->step(dt);
    // The ball falls as usual, so the bad gravity did not replace the good one and the refused
    // forces and steps left nothing behind.
    EXPECT_LT(world->position(ball).y, 5.0f);

    debug_log::clear();
    // A negative and a zero extent and a mass that is no number, plus a layer beyond the 32 bits
    // of a mask. Adding such a body still gives a usable handle, with a warning, so the caller is
    // not left without one.
    body_desc odd = box({}, {-1, 0, 1}, nan);
    odd.layer = 40;
    body_handle fixed = world->add_body(odd);
    EXPECT_NE(fixed, no_body);
    EXPECT_FALSE(debug_log::lines().empty());
    world->step(dt);
}

// A stale handle can therefore never point to a newer body by accident; it stays unknown for good.
TEST_F(bullet_world_test, handles_start_at_one_and_are_never_reused) {
    body_handle first = world->add_body(sphere({}, 1));
    EXPECT_EQ(first, 1u);
    body_handle second = world->add_body(sphere({}, 1));
    world->remove_body(second);
    body_handle third = world->add_body(sphere({}, 1));
    // The second body is gone, but its number is not handed out again.
    EXPECT_EQ(third, 3u);
    EXPECT_EQ(make_bullet_physics_world()->add_body(sphere({}, 1)), 1u) << "handles belong to one world";
}

TEST_F(bullet_world_test, removing_the_ground_under_a_sleeping_body_lets_it_fall) {
    body_handle ground = add_ground();
    body_handle ball = world->add_body(sphere({0, 0.5f, 0}, 0.5f, 1.0f));
    run(200);
    ASSERT_TRUE(world->is_sleeping(ball));
    ASSERT_FALSE(world->contacts().empty());
    world->remove_body(ground);
    // The contact goes with the body at once, so no report names a handle that no longer exists.
    EXPECT_TRUE(world->contacts().empty());
    run(30);
    // A sleeping body is not moved by gravity. Removing what it rests on has to wake it, or it
    // would hang in the air.
    EXPECT_FALSE(world->is_sleeping(ball));
    EXPECT_LT(world->position(ball).y, 0.0f);
}

TEST_F(bullet_world_test, removing_the_middle_of_a_sleeping_stack_drops_the_top_onto_the_bottom) {
    add_ground();
    // The zone spans 1.3 to 1.7 m, inside the middle box, which fills 1 to 2 m. The boxes below
    // and above it do not reach the zone.
    body_handle zone = world->add_body(trigger(box({0, 1.5f, 0}, {1, 0.2f, 1})));
    std::vector<body_handle> stack;
    for (int i = 0; i < 3; ++i) stack.push_back(world->add_body(box({0, 0.5f + float(i), 0}, {0.5f, 0.5f, 0.5f}, 1.0f)));
    run(200);
    ASSERT_TRUE(world->is_sleeping(stack[2]));
    ASSERT_EQ(world->trigger_overlaps(), (std::vector<overlap_pair>{{zone, stack[1]}}));

    // Takes out a body that has contacts on both sides and an overlap, so all three have to be
    // cleaned up.
    world->remove_body(stack[1]);
    EXPECT_TRUE(world->trigger_overlaps().empty());
    for (const contact_report& c : world->contacts()) EXPECT_TRUE(c.a != stack[1] && c.b != stack[1]);
    run(120);
    // The top box drops one box height, from 2.5 to 1.5, while the bottom one stays where it was.
    EXPECT_NEAR(world->position(stack[2]).y, 1.5f, 0.02f);
    EXPECT_NEAR(world->position(stack[0]).y, 0.5f, 0.02f);
    EXPECT_EQ(world->trigger_overlaps(), (std::vector<overlap_pair>{{zone, stack[2]}})) << "the top box fell into the zone";
}

// Putting a body to sleep by hand clears its speed and keeps gravity off it, even in mid-air.
TEST_F(bullet_world_test, sleep_holds_a_body_still_until_it_is_woken) {
    body_handle ball = world->add_body(sphere({0, 5, 0}, 0.5f, 1.0f));
    world->set_linear_velocity(ball, {1, 0, 0});
    world->sleep(ball);
    EXPECT_EQ(world->linear_velocity(ball), vec3{});
    run(30);
    EXPECT_TRUE(world->is_sleeping(ball));
    // Exactly where it was put: half a second asleep must not move it by even a rounding error.
    expect_near(world->position(ball), {0, 5, 0}, 0.0f);
    world->wake(ball);
    run(30);
    EXPECT_FALSE(world->is_sleeping(ball));
    // Half a second of free fall is about 1.2 m, from 5 to roughly 3.8.
    EXPECT_LT(world->position(ball).y, 4.0f);
    EXPECT_NEAR(world->position(ball).x, 0.0f, 1e-6f) << "sleep stops the body";
}

TEST_F(bullet_world_test, new_gravity_reaches_sleeping_bodies) {
    add_ground();
    body_handle ball = world->add_body(sphere({0, 0.5f, 0}, 0.5f, 1.0f));
    run(200);
    ASSERT_TRUE(world->is_sleeping(ball));
    // The new gravity points up, so movement in that direction can come only from the new value. A
    // body that kept the old one would stay on the ground.
    world->set_gravity({0, 9.81f, 0});
    // Changing gravity alone is not relied on to wake the ball, so the test does that itself.
    world->wake(ball);
    run(30);
    EXPECT_GT(world->position(ball).y, 1.0f);
}

// Static boxes are not recomputed every step, so one that is placed anew must carry its box along.
TEST_F(bullet_world_test, a_static_body_placed_anew_catches_what_falls_on_it_there) {
    add_ground();
    body_handle shelf = world->add_body(box({0, 2, 0}, {1, 0.1f, 1}));
    // Lets the world settle on the shelf's first place, so the move below really has to replace a
    // box already in use.
    run(30);
    world->set_pose(shelf, {10, 2, 0}, {});
    // One ball falls above the new place and one above the old. A stale bounding box would let the
    // first fall through the shelf.
    body_handle ball = world->add_body(sphere({10, 4, 0}, 0.3f, 1.0f));
    body_handle old_spot = world->add_body(sphere({0, 4, 0}, 0.3f, 1.0f));
    run(120);
    EXPECT_NEAR(world->position(ball).y, 2.1f + 0.3f, 0.05f);      // on the shelf where it is now
    EXPECT_NEAR(world->position(old_spot).y, 0.3f, 0.05f);         // straight through where it was
}

// A body can change kind while it is in the world: mass 0 is static, and any positive mass makes
// it fall.
TEST_F(bullet_world_test, mass_turns_a_static_body_dynamic_and_back) {
    body_handle crate = world->add_body(box({0, 5, 0}, {0.5f, 0.5f, 0.5f}));
    run(30);
    // Compared exactly, since a static body is not moved at all.
    EXPECT_EQ(world->position(crate).y, 5.0f);
    world->set_mass(crate, 3);
    run(30);
    float fallen = world->position(crate).y;
    EXPECT_LT(fallen, 4.0f);
    world->set_mass(crate, 0);
    run(30);
    // The static body stays where it was caught, neither falling further nor returning to where it
    // was first placed.
    EXPECT_EQ(world->position(crate).y, fallen);
    // The speed of the fall must be cleared as well, or a still body would report that it moves.
    EXPECT_EQ(world->linear_velocity(crate), vec3{});
}

}  // namespace
}  // namespace engine
