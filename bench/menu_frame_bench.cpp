#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_setup.h"

namespace {

// One frame of the main menu with the real SQLite store, after its start-up has settled.
void BM_MenuFrame(benchmark::State& state) {
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    {
        auto rt = app::make_game_runtime(dir, app::default_assets_dir());
        if (!rt || !rt->start(0)) {
            state.SkipWithError("the menu scene did not start");
            return;
        }
        for (int i = 0; i < 300; ++i) rt->frame(1.0f / 60);
        for (auto _ : state) rt->frame(1.0f / 60);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuFrame);

}  // namespace
