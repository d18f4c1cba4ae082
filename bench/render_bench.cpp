// Frame time in the window at 1280×720: the game's frame, drawing (finished, not just queued)
// and showing, on whatever GL the machine has (llvmpipe on CI). SDL_VIDEODRIVER=offscreen unless set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "bench/floor_scene.h"
#include "engine/backends/bullet/bullet_physics_world.h"
#include "engine/backends/sdl_gles/desktop_backend.h"
#include "engine/backends/sdl_gles/gl_program.h"
#include "engine/frame_host.h"
#include "engine/store.h"
#include "engine/texture_library.h"
#include "tests/window/window_test_scene.h"

namespace {

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::unique_ptr<engine::gles::desktop_backend> open_window(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::gles::window_options o;
    o.width = 1280, o.height = 720, o.hidden = true;
    std::string why;
    auto b = engine::gles::start_desktop_backend(o, why, false);
    if (!b) state.SkipWithError(("no window: " + why).c_str());
    else state.SetLabel(b->renderer->name());
    return b;
}

void time_frames(benchmark::State& state, engine::runtime& rt, engine::gles::desktop_backend& b, int quality) {
    engine::frame_host host(rt, *b.window, *b.renderer, *b.sound);
    if (quality >= 0) rt.app().set_quality_level(quality);
    for (int i = 0; i < 5; ++i) host.frame(1.0f / 60);
    b.renderer->finish();
    // The process's CPU time over every thread (llvmpipe's included): on a busy machine it moves
    // far less than the wall clock, and two quiet cores take about half of it per frame.
    double cpu_start = process_cpu_ms();
    for (auto _ : state) {
        host.frame(1.0f / 60);
        b.renderer->finish();
    }
    state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu_start) / static_cast<double>(state.iterations());
    state.counters["meshes"] = b.renderer->stats().meshes_drawn;
    state.counters["draws"] = b.renderer->stats().draw_calls;
    state.counters["samples"] = b.renderer->stats().samples;
}

// The main menu at the quality a fresh install has (level 1: no shadows, cheap lighting, 0.5 render scale).
void BM_MenuWindowFrame(benchmark::State& state) {
    auto b = open_window(state);
    if (!b) return;
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    {
        auto rt = app::make_game_runtime(dir, app::default_assets_dir());
        if (!rt || !rt->start(0)) {
            state.SkipWithError("the menu did not start");
            return;
        }
        for (int i = 0; i < 200; ++i) rt->frame(1.0f / 60);
        time_frames(state, *rt, *b, static_cast<int>(state.range(0)));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuWindowFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

// The drawing tests' level: ground, crate, wheel, sun with shadows, a canvas.
void BM_TestLevelWindowFrame(benchmark::State& state) {
    auto b = open_window(state);
    if (!b) return;
    app::register_all_types();
    auto dir = std::filesystem::temp_directory_path() / "drivesim-bench-level";
    std::string file = window_test::write_level(dir, {});
    {
        engine::runtime rt(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
        window_test::paint(rt.materials());
        rt.scenes().set_build_list({{"Level", file}});
        if (!rt.start(0)) {
            state.SkipWithError("the level did not start");
            return;
        }
        time_frames(state, rt, *b, static_cast<int>(state.range(0)));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TestLevelWindowFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

// A shipped level, as a player would first see it.
void level_frames(benchmark::State& state, int scene_index, int quality) {
    auto b = open_window(state);
    if (!b) return;
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    {
        auto rt = app::make_game_runtime(dir, app::default_assets_dir());
        if (!rt || !rt->start(scene_index)) {
            state.SkipWithError("the level did not start");
            return;
        }
        for (int i = 0; i < 240; ++i) rt->frame(1.0f / 60);
        time_frames(state, *rt, *b, quality);
    }
    std::filesystem::remove_all(dir);
}

// Every mission level (build index range(0): 1 to 10 by day, 11 to 20 at night) at quality
// range(1). Quality 1 must hold 60 fps (16.7 ms) on two software-GL cores in each.
void BM_LevelWindowFrame(benchmark::State& state) {
    level_frames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
void level_args(benchmark::internal::Benchmark* b) {
    for (int level = 1; level <= 20; ++level)
        for (int quality : {1, 3}) b->Args({level, quality});
}
BENCHMARK(BM_LevelWindowFrame)->Apply(level_args)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

// The floor the game is measured against: a clear and one flat layer over the whole window.
void BM_FloorWindowFrame(benchmark::State& state) {
    auto b = open_window(state);
    if (!b) return;
    app::register_all_types();
    auto dir = std::filesystem::temp_directory_path() / "drivesim-bench-floor";
    const std::string file = bench::write_floor_scene(dir);
    {
        engine::runtime rt(std::make_unique<engine::store>(), engine::make_bullet_physics_world());
        rt.scenes().set_build_list({{"Floor", file}});
        if (!rt.start(0)) {
            state.SkipWithError("the floor scene did not start");
            return;
        }
        time_frames(state, rt, *b, 1);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FloorWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

// A parking level, the car park by day, by its scene name (parking scenes have no fixed index).
void BM_ParkingLevelWindowFrame(benchmark::State& state) {
    auto b = open_window(state);
    if (!b) return;
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    std::string dir = mkdtemp(dir_template);
    {
        auto rt = app::make_game_runtime(dir, app::default_assets_dir());
        auto index = rt ? rt->scenes().index_of("CarParkingDay") : std::nullopt;
        if (!rt || !index || !rt->start(*index)) {
            state.SkipWithError("the parking level did not start");
            return;
        }
        for (int i = 0; i < 240; ++i) rt->frame(1.0f / 60);
        time_frames(state, *rt, *b, static_cast<int>(state.range(0)));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ParkingLevelWindowFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

// Start in the window: opening it (context, font, programs) to the first menu frame shown, as a
// new process would (no textures made yet). range(0) 1: a warm start, the data directory kept
// across iterations as a phone keeps it between starts; 0: a first install, each start on an
// empty one.
void BM_WindowStartToFirstMenuFrame(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    char dir_template[] = "/tmp/drivesim-bench-XXXXXX";
    const std::string root = mkdtemp(dir_template);
    double window_ms = 0, frame_ms = 0;
    using clock = std::chrono::steady_clock;
    int run = 0;
    // A player's GL keeps its compiled shaders as the game keeps its program binaries: the warm
    // start has the driver's shader cache (Mesa's, for software GL) of its first start, the
    // first install an empty one. The test suite turns that cache off; a player's machine doesn't.
    const char* cache_off = std::getenv("MESA_SHADER_CACHE_DISABLE");
    const std::string saved_off = cache_off ? cache_off : "";
    unsetenv("MESA_SHADER_CACHE_DISABLE");
    if (warm) setenv("MESA_SHADER_CACHE_DIR", (root + "/mesa").c_str(), 1);
    if (warm) {
        // The install's first start, untimed: what it leaves behind makes the next ones warm.
        engine::gles::set_program_cache_dir(root + "/0");
        if (auto b = open_window(state)) {
            auto rt = app::make_game_runtime(root + "/0", app::default_assets_dir());
            engine::frame_host host(*rt, *b->window, *b->renderer, *b->sound);
            if (rt->start(0)) host.frame(1.0f / 60);
        }
    }
    for (auto _ : state) {
        const std::string dir = root + "/" + std::to_string(warm ? 0 : ++run);
        engine::gles::set_program_cache_dir(dir);
        if (!warm) setenv("MESA_SHADER_CACHE_DIR", (dir + "/mesa").c_str(), 1);
        engine::texture_library::shared().clear();
        auto t0 = clock::now();
        auto b = open_window(state);
        if (!b) break;
        auto t1 = clock::now();
        window_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
        auto rt = app::make_game_runtime(dir, app::default_assets_dir());
        if (!rt) {
            state.SkipWithError("no runtime");
            break;
        }
        engine::frame_host host(*rt, *b->window, *b->renderer, *b->sound);
        if (!rt->start(0)) {
            state.SkipWithError("the menu did not start");
            break;
        }
        auto t2 = clock::now();
        host.frame(1.0f / 60);
        b->renderer->finish();
        frame_ms += std::chrono::duration<double, std::milli>(clock::now() - t2).count();
    }
    // Opening the window (context, font, programs) and the first frame drawn, apart.
    state.counters["window_ms"] = window_ms / static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = frame_ms / static_cast<double>(state.iterations());
    engine::gles::set_program_cache_dir("");
    if (warm) state.counters["driver_cache"] = std::filesystem::exists(root + "/mesa") ? 1 : 0;
    if (cache_off) setenv("MESA_SHADER_CACHE_DISABLE", saved_off.c_str(), 1);
    unsetenv("MESA_SHADER_CACHE_DIR");
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_WindowStartToFirstMenuFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
