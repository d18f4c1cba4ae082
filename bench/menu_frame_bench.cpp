#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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

}  // namespace
