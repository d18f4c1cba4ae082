#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_setup.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "game/state/keys.h"

namespace {

// One frame of a parking level with the real SQLite store and Bullet, once its start-up has
// settled: the chosen layout with its zones, the obstacles' bodies and the player's vehicle.
void parking_frames(benchmark::State& state, const char* scene, int level) {
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    {
        auto rt = app::make_game_runtime(dir, app::default_assets_dir());
        if (rt) {
            game::write(rt->prefs(), game::keys::SavedFuel, 50.0f);
            game::write(rt->prefs(), game::keys::CarLevelID, level);
        }
        auto index = rt ? rt->scenes().index_of(scene) : std::nullopt;
        if (!rt || !index || !rt->start(*index)) {
            state.SkipWithError("the parking scene did not start");
            return;
        }
        for (int i = 0; i < 300; ++i) rt->frame(1.0f / 60);
        for (auto _ : state) rt->frame(1.0f / 60);
    }
    std::filesystem::remove_all(dir);
}

// The car park by day: seven parked cars with alarms and two cones.
void BM_ParkingLevelFrame(benchmark::State& state) { parking_frames(state, "CarParkingDay", 0); }
BENCHMARK(BM_ParkingLevelFrame);

// The deck up a ramp by night, with its time limit running and the lamps lit.
void BM_ParkingNightLevelFrame(benchmark::State& state) { parking_frames(state, "CarParkingNight", 2); }
BENCHMARK(BM_ParkingNightLevelFrame);

}  // namespace
