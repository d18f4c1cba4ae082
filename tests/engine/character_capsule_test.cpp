// The walking capsule in the real Bullet world: gravity, steps, slopes, walls at any speed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/math.h"

namespace engine {
namespace {

// Drives one capsule walker through small Bullet scenes and checks where it ends up. Each case
// builds a fresh course, adds its obstacles, then calls walk, which sets a velocity and steps the
// world at this fixed dt. Positions read back through at() are those of the capsule's foot, so
// standing on the floor reads as y near 0.
constexpr float dt = 1.0f / 60.0f;
constexpr float radius = 0.3f;

// Takes half extents, so the top face of an unrotated box lies at position.y + half_extents.y: the
// course floor, centred at -0.5 with half height 0.5, has its top at 0.
body_desc box(vec3 position, vec3 half_extents, quat rotation = {}) {
    body_desc d;
    d.shape = shape_kind::box;
    d.half_extents = half_extents;
    d.position = position;
    d.rotation = rotation;
    return d;
}

// A level floor with its top at y = 0 and one walker on it.
struct course {
    // The default start leaves a gap of 0.05 under the walker, so tests that need it settled first
    // walk with zero velocity.
    course(vec3 start = {0, 0.05f, 0}) {
        world.add_body(box({0, -0.5f, 0}, {50, 0.5f, 50}));
        character_desc d;
        d.radius = radius;
        d.position = start;
        walker = world.add_character(d);
    }
    void walk(vec3 velocity, float seconds) {
        world.set_character_velocity(walker, velocity);
        // Rounding keeps a quotient just under a whole number from losing a step: 0.2 s gives 12
        // steps, 2.5 s gives 150.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) world.step(dt);
    }
    // A ramp rising along +x from the floor at x = 1, degrees steep.
    void ramp(float degrees) {
        float a = degrees * 3.14159265f / 180.0f;
        vec3 c{1 + 4 * std::cos(a), 0, 0};
        // Solves for the centre height that puts the middle of the top face on the line y = (x -
        // 1) * tan(a). At 20 degrees c.x is about 4.76 and c.y about 0.84. The low end of that
        // face lies below the floor, so the walker meets a slope at x = 1 and no lip.
        c.y = -0.5f * std::cos(a) - (1 - c.x + 0.5f * std::sin(a)) * std::tan(a);
        world.add_body(box(c, {5, 0.5f, 3}, angle_axis(degrees, {0, 0, 1})));
    }
    vec3 at() const { return world.character_position(walker); }

    bullet_physics_world world;
    character_handle walker = no_character;
};

TEST(character_capsule, falls_onto_the_floor_and_stands_there) {
    course c({0, 3, 0});
    c.walk({}, 0.2f);
    EXPECT_FALSE(c.world.character_grounded(c.walker));
    // Free fall at 9.8 m/s² covers about 0.2 in this time, so the bound shows real falling while
    // leaving room for the integration.
    EXPECT_LT(c.at().y, 2.9f);
    c.walk({}, 2);
    EXPECT_TRUE(c.world.character_grounded(c.walker));
    EXPECT_NEAR(c.at().y, 0, 0.03f);
}

TEST(character_capsule, walks_level_ground_at_the_asked_speed_ignoring_the_vertical_part) {
    course c;
    c.walk({}, 0.5f);
    c.walk({3, 10, 0}, 1);
    EXPECT_NEAR(c.at().x, 3, 0.1f);
    EXPECT_NEAR(c.at().y, 0, 0.03f);
    EXPECT_TRUE(c.world.character_grounded(c.walker));
}

TEST(character_capsule, climbs_steps_up_to_its_step_height_only) {
    struct step_case {
        float top;
        bool climbed;
    };
    for (step_case s : {step_case{0.2f, true}, step_case{0.33f, true}, step_case{0.5f, false}, step_case{1.2f, false}}) {
        SCOPED_TRACE("step top " + std::to_string(s.top));
        course c;
        // The step stands on the floor with its near face at x = 2, so a blocked walker stops with
        // its centre near 2 - radius = 1.7.
        c.world.add_body(box({4, s.top / 2, 0}, {2, s.top / 2, 2}));
        c.walk({2, 0, 0}, 3);
        if (s.climbed) {
            EXPECT_NEAR(c.at().y, s.top, 0.05f);
            EXPECT_GT(c.at().x, 3);
        } else {
            EXPECT_NEAR(c.at().y, 0, 0.05f);
            EXPECT_LT(c.at().x, 2 - radius + 0.05f);
        }
    }
}

TEST(character_capsule, walks_up_slopes_below_the_limit_and_not_up_steeper_ones) {
    struct slope_case {
        float degrees;
        bool climbed;
    };
    for (slope_case s : {slope_case{20, true}, slope_case{40, true}, slope_case{55, false}, slope_case{70, false}}) {
        SCOPED_TRACE("slope " + std::to_string(s.degrees));
        course c;
        c.ramp(s.degrees);
        c.walk({2, 0, 0}, 2.5f);
        if (s.climbed) {
            EXPECT_GT(c.at().x, 3.5f);
            // A round-bottomed capsule touches a slope beside its lowest point, which therefore
            // hangs above the surface by radius * (1 / cos(a) - 1), about 0.09 at 40 degrees. The
            // tolerance has to cover that.
            EXPECT_NEAR(c.at().y, (c.at().x - 1) * std::tan(s.degrees * 3.14159265f / 180.0f), 0.25f);
        } else {
            EXPECT_LT(c.at().y, 0.4f);
            EXPECT_LT(c.at().x, 1.6f);
        }
    }
}

TEST(character_capsule, stops_at_walls_at_any_speed_and_slides_along_them) {
    struct wall_case {
        float speed;
        float thickness;
    };
    // At 600 the walker would cover 10 units in one step, past a wall only 0.02 thick, so checking
    // the end position of a step alone would miss it.
    for (wall_case w : {wall_case{3, 0.5f}, wall_case{60, 0.1f}, wall_case{600, 0.02f}}) {
        SCOPED_TRACE("speed " + std::to_string(w.speed));
        course c;
        c.world.add_body(box({2 + w.thickness / 2, 1.5f, 0}, {w.thickness / 2, 1.5f, 20}));
        c.walk({w.speed, 0, 0}, 1);
        EXPECT_LT(c.at().x, 2 - radius + 0.02f);
        EXPECT_GT(c.at().x, 2 - radius - 0.1f);
        EXPECT_NEAR(c.at().z, 0, 0.05f);
    }
    course c;
    c.world.add_body(box({2.25f, 1.5f, 0}, {0.25f, 1.5f, 20}));
    c.walk({2, 0, 2}, 2);
    EXPECT_LT(c.at().x, 2 - radius + 0.02f);
    // Unhindered, z would reach 4 in two seconds; passing 3 shows that the wall takes away only
    // the motion into it.
    EXPECT_GT(c.at().z, 3);
}

TEST(character_capsule, walks_off_a_ledge_and_falls_to_the_ground_below) {
    course c({0, 2.05f, 0});
    c.world.add_body(box({0, 1, 0}, {1, 1, 1}));
    c.walk({}, 0.5f);
    EXPECT_NEAR(c.at().y, 2, 0.03f);
    c.walk({3, 0, 0}, 2);
    EXPECT_NEAR(c.at().y, 0, 0.03f);
    EXPECT_GT(c.at().x, 5);
}

TEST(character_capsule, passes_through_triggers) {
    course c;
    body_desc zone = box({2, 1, 0}, {0.5f, 1, 2});
    zone.trigger = true;
    c.world.add_body(zone);
    c.walk({3, 0, 0}, 1.5f);
    EXPECT_GT(c.at().x, 4);
}

TEST(character_capsule, fits_only_where_no_solid_body_is) {
    course c;
    c.world.add_body(box({5, 1, 0}, {1, 1, 1}));
    body_desc zone = box({-5, 1, 0}, {1, 1, 1});
    zone.trigger = true;
    c.world.add_body(zone);
    EXPECT_TRUE(c.world.capsule_fits({0, 0.05f, 3}, radius, 1.8f));
    EXPECT_FALSE(c.world.capsule_fits({5, 0.05f, 0}, radius, 1.8f));
    EXPECT_FALSE(c.world.capsule_fits({4.2f, 0.05f, 0}, radius, 1.8f));
    // The 0.05 used in the other queries keeps the floor itself from counting as an overlap.
    EXPECT_FALSE(c.world.capsule_fits({0, -0.2f, 3}, radius, 1.8f));  // sunk into the floor
    EXPECT_TRUE(c.world.capsule_fits({-5, 0.05f, 0}, radius, 1.8f));
}

TEST(character_capsule, placing_ends_a_fall_and_disabled_walkers_stay_put) {
    course c({0, 5, 0});
    c.walk({}, 0.5f);
    // After half a second the walker is falling fast. Were that speed kept, it would act again
    // once the walker is enabled.
    c.world.place_character(c.walker, {1, 0.02f, 1});
    c.world.set_character_enabled(c.walker, false);
    c.walk({3, 0, 0}, 1);
    EXPECT_NEAR(c.at().x, 1, 1e-4f);
    c.world.set_character_enabled(c.walker, true);
    c.walk({}, 0.1f);
    EXPECT_NEAR(c.at().y, 0, 0.03f);
}

}  // namespace
}  // namespace engine
