// Frame time in the window on a desktop's 1280×720 and a phone's 2400×1080 at 400 dpi, at quality
// 1 and 2, for the scenes a player spends time in: the menu, the busiest day and night levels and
// a parking level while driving, the garage and a race in progress. Each size and quality also
// times the floor (a clear and one flat layer over the whole window) in the same run, and every
// scene reports its ratio to it. Run on two software-GL cores as a phone's budget:
//   LP_NUM_THREADS=2 taskset -c 0,1 ./drivesim_bench --benchmark_filter=Phone
// 60 fps is 16.7 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "bench/floor_scene.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/backends/sdl_gles/desktop_backend.h"
#include "engine/frame_host.h"
#include "engine/store.h"
#include "platform/race/race_vehicle.h"

namespace {

struct screen {
    int width, height;
    float dpi;
};
constexpr screen screens[] = {{1280, 720, 0}, {2400, 1080, 400}};

enum class place { floor, menu, day_level, night_level, parking, garage, race };
constexpr const char* place_names[] = {"floor", "MainMenu", "Level1", "NightLevel3", "CarParkingDay", "Garage Bus", "Track1"};

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The floor's frame time by screen and quality, as this run measured it.
std::map<std::tuple<int, int, bool>, double>& floors() {
    static std::map<std::tuple<int, int, bool>, double> f;
    return f;
}

// range(0): the place; range(1): the screen (0 desktop, 1 phone); range(2): the quality level;
// range(3): 1 as the game draws, 0 as it drew before (see below).
void BM_PhoneWindowFrame(benchmark::State& state) {
    const auto where = static_cast<place>(state.range(0));
    const screen& s = screens[state.range(1)];
    const int quality = static_cast<int>(state.range(2));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::gles::window_options o;
    o.width = s.width, o.height = s.height, o.dpi = s.dpi, o.hidden = true;
    std::string why;
    auto b = engine::gles::start_desktop_backend(o, why, false);
    if (!b) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    const std::string dir = mkdtemp(dir_template);
    {
        std::unique_ptr<engine::runtime> rt;
        int index = -1;
        if (where == place::floor) {
            app::register_all_types();
            rt = std::make_unique<engine::runtime>(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
            rt->scenes().set_build_list({{"Floor", bench::write_floor_scene(dir)}});
            index = 0;
        } else {
            rt = app::make_game_runtime(dir, app::default_assets_dir());
            auto i = rt ? rt->scenes().index_of(place_names[state.range(0)]) : std::nullopt;
            if (i) index = *i;
        }
        if (!rt || index < 0 || !rt->start(index)) {
            state.SkipWithError("the scene did not start");
            return;
        }
        engine::frame_host host(*rt, *b->window, *b->renderer, *b->sound);
        rt->app().set_quality_level(quality);
        // range(3) 0: as drawn before the screen's density bounded the picture and the UI had a
        // cached layer, for comparison in the same run.
        const bool plain = state.range(3) == 0;
        b->renderer->set_ui_layer(!plain);
        // Driving: the throttle held from the start, so the timed frames see the town go by.
        const bool drives = where == place::day_level || where == place::night_level || where == place::parking;
        if (drives) rt->input().hold_axis("Vertical", 1);
        const float dt = 1.0f / 60;
        // The window tells the facade its density at each frame's start; the former drawing knew none.
        auto frame = [&] {
            host.begin_frame();
            if (plain) rt->app().set_screen_dpi(0);
            rt->frame(dt);
            host.end_frame();
        };
        for (int i = 0; i < 240; ++i) frame();
        if (where == place::race)
            if (auto* car = platform::race_vehicle::player_car()) car->mode = platform::race_vehicle::vehicle_mode::computer;
        b->renderer->finish();
        const double cpu_start = process_cpu_ms();
        std::vector<double> frames;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            frame();
            b->renderer->finish();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        const auto& st = b->renderer->stats();
        state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu_start) / static_cast<double>(state.iterations());
        state.counters["scene_px"] = st.scene_width;
        state.counters["draws"] = st.draw_calls;
        state.counters["ui_layer"] = st.ui_layer ? 1 : 0;
        std::sort(frames.begin(), frames.end());
        const double median = frames.empty() ? 0 : frames[frames.size() / 2];
        state.counters["median_ms"] = median;
        const auto key = std::make_tuple(static_cast<int>(state.range(1)), quality, plain);
        if (where == place::floor) floors()[key] = median;
        else if (auto f = floors().find(key); f != floors().end() && f->second > 0) state.counters["floor_ratio"] = median / f->second;
        state.SetLabel(std::string(place_names[state.range(0)]) + " " + std::to_string(s.width) + "x" +
                       std::to_string(s.height) + " q" + std::to_string(quality) + (plain ? " before" : ""));
    }
    std::filesystem::remove_all(dir);
}

// Each screen and quality times its floor first, so the scenes after it report floor_ratio.
void phone_args(benchmark::internal::Benchmark* b) {
    for (int sc = 0; sc < 2; ++sc)
        for (int quality : {1, 2})
            for (int now : {0, 1})
                for (int p = 0; p <= static_cast<int>(place::race); ++p) b->Args({p, sc, quality, now});
}
BENCHMARK(BM_PhoneWindowFrame)->Apply(phone_args)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

}  // namespace
