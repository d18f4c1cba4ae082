/*
 * Times one runtime frame of a single physics step while a car drives among static boxes. The
 * level is built as JSON, written to a temp file and loaded through the scene list, with the
 * vehicle preset embedded as a template. The car is then created from that template, left to
 * settle and given a fixed command before the timed loop begins.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using json = nlohmann::json;

json box_object(const std::string& name, float x, float y, float z, float sx, float sy, float sz) {
    return {{"name", name},
            {"position", {x, y, z}},
            {"components", json::array({{{"type", "BoxCollider"}, {"size", {sx, sy, sz}}}})}};
}

// A level's size of town: a 300 x 300 ground slab, 180 buildings in a grid with streets between
// and a square in the middle, where the middle car of the shipped presets drives in circles.
void BM_VehicleLevelStep(benchmark::State& state) {
    app::register_all_types();
    json objects = json::array({box_object("Ground", 0, -0.5f, 0, 300, 1, 300)});
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 14; ++j) {
            // Leaves out 4 x 4 of the 14 x 14 places, giving 196 - 16 = 180 houses. The nearest
            // rows left stand at ±52.5, so with 8 m houses the square is clear to 48.5 m each way.
            if (i >= 5 && i <= 8 && j >= 5 && j <= 8) continue;
            // Heights run from 6 to 14 in steps of 2; i = 2, j = 3 gives 17 % 5 = 2 and so 10.
            // Centring at h / 2 puts the base on the ground's top at y = 0.
            float h = 6.0f + float((i * 7 + j) % 5) * 2;
            objects.push_back(box_object("House" + std::to_string(i * 14 + j), -136.5f + 21.0f * float(i), h / 2,
                                         -136.5f + 21.0f * float(j), 8, h, 8));
        }
    std::ifstream preset(std::string(DRIVESIM_ASSETS_DIR) + "/templates/vehicles/vehicle3.json");
    json doc = {{"objects", objects}, {"templates", json::array({json::parse(preset)})}};
    std::string file = (std::filesystem::temp_directory_path() / "drivesim_vehicle_bench_level.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // runtime reads it.
    std::ofstream(file) << doc.dump();

    engine::runtime rt(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
    rt.scenes().set_build_list({{"Level", file}});
    if (!rt.start(0)) {
        state.SkipWithError("the level did not load");
        return;
    }
    engine::game_object* car = rt.instantiate(*rt.active_scene()->find_template("Vehicle3"), engine::vec3{0, 0, -15}, engine::quat{});
    const float dt = rt.time().fixed_delta_time();  // one physics step per frame
    for (int i = 0; i < 50; ++i) rt.frame(dt);
    auto* controller = car->get_component<platform::vehicle_controller>();
    platform::driver_command drive;
    drive.throttle = 0.15f;
    drive.steer = 0.7f;
    controller->set_override(drive);
    // Untimed, so the loop below doesn't measure the car pulling away from rest.
    for (int i = 0; i < 100; ++i) rt.frame(dt);

    for (auto _ : state) rt.frame(dt);
    state.counters["speed_kmh"] = controller->speed_kmh();
    state.counters["from_centre_m"] = engine::length(car->position());
    state.counters["wheel0_contact"] = controller->wheel_state(0).contact ? 1 : 0;
}
BENCHMARK(BM_VehicleLevelStep);

}  // namespace
