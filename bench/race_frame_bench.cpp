#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "platform/race/race_vehicle.h"

namespace {

// One frame of the first track mid-race, headless: four cars on the ray-cast vehicle driven by
// their route followers (the player's car drives itself too), the race camera, the camera set and
// the race HUD.
void BM_RaceFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "drivesim_race_bench";
    std::filesystem::remove_all(dir);
    auto rt = app::make_game_runtime(dir.string(), DRIVESIM_ASSETS_DIR);
    std::ifstream list(std::string(DRIVESIM_ASSETS_DIR) + "/scenes/build_list.json");
    auto scenes = nlohmann::json::parse(list)["scenes"];
    int track = -1;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i]["name"] == "Track1") track = static_cast<int>(i);
    if (track < 0 || !rt->start(track)) {
        state.SkipWithError("Track1 did not load");
        return;
    }
    const float dt = 1.0f / 60;
    for (int i = 0; i < 60 * 4; ++i) rt->frame(dt);  // the countdown and the start
    if (auto* car = platform::race_vehicle::player_car()) car->mode = platform::race_vehicle::vehicle_mode::computer;
    for (int i = 0; i < 60 * 3; ++i) rt->frame(dt);
    for (auto _ : state) rt->frame(dt);
    engine::debug_log::clear();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
