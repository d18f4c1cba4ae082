/*
 * Times one physics step of a small Bullet town, along with the traffic moves and the zone query
 * that go with it. The world is built and settled before the timed loop, so set-up costs nothing
 * in the result. Each iteration then poses the kinematic cars by a frame counter, steps the world
 * and adds up the trigger overlaps.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/backends/bullet/bullet_physics_world.h"

namespace {

using namespace engine;

// A town: a ground slab and a 14 x 14 grid of buildings, traffic driving down the street at z = 0
// through zones along it, and the player's car parked beside the lane.
void BM_PhysicsStepStaticWorld(benchmark::State& state) {
    auto world = make_bullet_physics_world();
    body_desc ground;
    ground.half_extents = {200, 0.5f, 200};
    ground.position = {0, -0.5f, 0};
    world->add_body(ground);
    for (int i = 0; i < 14; ++i) {
        for (int j = 0; j < 14; ++j) {
            body_desc building;
            building.half_extents = {4, 3.0f + float((i * 7 + j) % 5), 4};
            // The centre sits at half the building's height, so its base rests on the ground
            // slab's top at y = 0.
            building.position = {-130.0f + 20.0f * float(i), building.half_extents.y, -130.0f + 20.0f * float(j)};
            building.layer = 1;
            world->add_body(building);
        }
    }
    for (int i = 0; i < 10; ++i) {
        body_desc zone;
        zone.trigger = true;
        zone.half_extents = {3, 2, 3};
        zone.position = {-120.0f + 20.0f * float(i), 2, 0};
        world->add_body(zone);
    }
    std::vector<body_handle> traffic;
    for (int i = 0; i < 8; ++i) {
        body_desc car;
        car.kinematic = true;
        car.half_extents = {2.2f, 0.75f, 1};
        // Lifts the box by its half height, so the pose's y of 0.05 is the car's underside, just
        // clear of the ground.
        car.center = {0, 0.75f, 0};
        car.position = {-120.0f + 30.0f * float(i), 0.05f, 0};
        car.layer = 2;
        traffic.push_back(world->add_body(car));
    }
    body_desc player;
    player.mass = 1200;
    player.half_extents = {0.9f, 0.7f, 2.1f};
    player.position = {0, 0.7f, -3};
    body_handle player_handle = world->add_body(player);

    constexpr float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) world->step(dt);  // let the player's car settle

    int frame = 0;
    double overlaps = 0;
    for (auto _ : state) {
        float t = float(frame++) * dt;
        for (std::size_t i = 0; i < traffic.size(); ++i) {
            float x = -120.0f + 30.0f * float(i) + 8.0f * t;
            // Wraps x into -130..130: the last car starts at 90 and, at 8 m/s, passes 130 after 5
            // s and reappears at -130.
            world->set_pose(traffic[i], {std::fmod(x + 130.0f, 260.0f) - 130.0f, 0.05f, 0}, {});
        }
        world->step(dt);
        overlaps += double(world->trigger_overlaps().size());
    }
    state.counters["overlaps"] = benchmark::Counter(overlaps, benchmark::Counter::kAvgIterations);
    state.counters["player_y"] = world->position(player_handle).y;
}
BENCHMARK(BM_PhysicsStepStaticWorld);

}  // namespace
