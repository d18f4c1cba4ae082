#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_setup.h"
#include "engine/store.h"
#include "game/state/keys.h"

namespace {

// One frame of a scene with the real SQLite store and Bullet, after its start-up has settled.
void run_scene_frames(benchmark::State& state, int build_index, const std::function<void(engine::store&)>& prepare = {}) {
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    {
        auto rt = app::make_game_runtime(dir, app::default_assets_dir());
        if (rt && prepare) prepare(rt->prefs());
        if (!rt || !rt->start(build_index)) {
            state.SkipWithError("the scene did not start");
            return;
        }
        for (int i = 0; i < 300; ++i) rt->frame(1.0f / 60);
        for (auto _ : state) rt->frame(1.0f / 60);
    }
    std::filesystem::remove_all(dir);
}

void BM_MenuFrame(benchmark::State& state) { run_scene_frames(state, 0); }
BENCHMARK(BM_MenuFrame);

// A mission level: HUD, spawner, traffic, the player's vehicle and the static town in Bullet.
void BM_MissionLevelFrame(benchmark::State& state) { run_scene_frames(state, 1); }
BENCHMARK(BM_MissionLevelFrame);

// A truck level with the truck and its trailer on their wheels, joined by the hitch.
void BM_TruckWithTrailerLevelFrame(benchmark::State& state) {
    run_scene_frames(state, 2, [](engine::store& s) {
        game::write(s, game::keys::BoughtVehicle(1), 1);
        game::write(s, game::keys::CurrentVehicle, 1);
        game::write(s, game::keys::SavedFuel, 50.0f);
    });
}
BENCHMARK(BM_TruckWithTrailerLevelFrame);

// Level 1 grown by range(0) static props (a crate with its box collider each, in rows beside the
// town) and range(1) more traffic cars on its loop: logic and physics of one frame, so the cost
// per object shows as the slope between the sizes.
void BM_LevelFrameWithPropsAndCars(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0)), extra_cars = static_cast<int>(state.range(1));
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    {
        auto rt = app::make_game_runtime(dir, app::default_assets_dir());
        auto entries = rt->scenes().entries();
        if (entries.size() < 2) {
            state.SkipWithError("no level 1 in the build list");
            return;
        }
        std::ifstream in(entries[1].file);
        auto level = nlohmann::json::parse(in, nullptr, false);
        if (!level.is_object() || !level["objects"].is_array()) {
            state.SkipWithError("level 1 does not read");
            return;
        }
        auto& objects = level["objects"];
        nlohmann::json car;
        for (auto& o : objects)
            if (o.value("name", "") == "TrafficCar0") car = o;
        for (int i = 0; i < props; ++i) {
            objects.push_back({{"name", "Prop" + std::to_string(i)},
                               {"position", {-150.0 - 4.0 * (i % 40), 0.5, -80.0 + 4.0 * (i / 40)}},
                               {"components", {{{"type", "MeshRenderer"}, {"mesh", 0}, {"material", "Concrete"}},
                                               {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}});
        }
        for (int i = 0; i < extra_cars && car.is_object(); ++i) {
            nlohmann::json c = car;
            c["name"] = "BenchCar" + std::to_string(i);
            auto& traffic = c["components"];
            for (auto& comp : traffic)
                if (comp["type"] == "TrafficCar") {
                    const auto n = comp["waypoints"].size();
                    comp["next_waypoint"] = n ? static_cast<int>(static_cast<std::size_t>(i) % n) : 0;
                }
            // Spread along the road ahead of the loop's start, a car length apart in two lanes.
            c["position"] = {i % 2 ? 3.5 : -3.5, 0.75, -30.0 + 6.0 * (i / 2)};
            objects.push_back(c);
        }
        std::string file = dir + "/big_level.json";
        std::ofstream(file) << level.dump();
        entries[1].file = file;
        rt->scenes().set_build_list(entries);
        if (!rt->start(1)) {
            state.SkipWithError("the grown level did not start");
            return;
        }
        for (int i = 0; i < 300; ++i) rt->frame(1.0f / 60);
        for (auto _ : state) rt->frame(1.0f / 60);
        state.counters["props"] = props;
        state.counters["cars"] = extra_cars + (car.is_object() ? 3 : 0);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrameWithPropsAndCars)->ArgsProduct({{0, 500, 1000}, {0, 50, 100}})->Unit(benchmark::kMicrosecond);

}  // namespace
