// drivesim: the game. Without --headless it opens a window (app/window_main.h); where no window
// can be opened it says why and runs headless.
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/script_runner.h"
#include "app/validate.h"
#include "app/window_main.h"
#include "engine/log.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) { stop_requested = 1; }

int usage(const std::string& why) {
    std::cerr << "drivesim: " << why << "\n"
              << "usage: drivesim [--headless] [--data-dir DIR] [--scene INDEX|NAME] [--script FILE] [--fps N] [--frames N]\n"
              << "       drivesim --validate [SCENE_FILE...]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string data_dir = app::default_data_dir();
    std::string assets_dir = app::default_assets_dir();
    std::string scene_arg, script_path;
    bool validate = false, headless = false;
    float fps = 60;
    long frames_limit = -1;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--validate") {
            validate = true;
        } else if (a == "--data-dir") {
            if (!value(data_dir)) return usage("--data-dir needs a directory");
        } else if (a == "--assets") {
            if (!value(assets_dir)) return usage("--assets needs a directory");
        } else if (a == "--scene") {
            if (!value(scene_arg)) return usage("--scene needs an index or a name");
        } else if (a == "--script") {
            if (!value(script_path)) return usage("--script needs a file");
        } else if (a == "--fps") {
            if (!value(v) || (fps = std::strtof(v.c_str(), nullptr)) <= 0 || fps > 10000) return usage("--fps needs a positive rate");
        } else if (a == "--frames") {
            if (!value(v) || (frames_limit = std::strtol(v.c_str(), nullptr, 10)) < 0) return usage("--frames needs a count");
        } else if (validate && a.rfind("--", 0) != 0) {
            files.push_back(a);
        } else {
            return usage("unknown argument " + a);
        }
    }

    engine::debug_log::set_sink([](const engine::log_line& line) {
        std::cerr << "[" << engine::to_string(line.level) << "] " << line.text << "\n";
    });

    if (validate) return app::validate_scenes(assets_dir, files, std::cout, std::cerr);

    std::vector<std::string> script;
    if (!script_path.empty()) {
        auto lines = app::script_runner::read_file(script_path);
        if (!lines) {
            std::cerr << "drivesim: cannot read the script " << script_path << "\n";
            return 2;
        }
        script = std::move(*lines);
    }

    auto rt = app::make_game_runtime(data_dir, assets_dir);
    if (!rt) return 1;
    int start_index = 0;
    if (!scene_arg.empty()) {
        char* end = nullptr;
        long n = std::strtol(scene_arg.c_str(), &end, 10);
        if (end && *end == '\0') start_index = static_cast<int>(n);
        else if (auto i = rt->scenes().index_of(scene_arg)) start_index = *i;
        else return usage("no scene named " + scene_arg + " in the build list");
    }
    if (!rt->start(start_index)) {
        std::cerr << "drivesim: scene " << start_index << " could not be started\n";
        return 1;
    }

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    if (!headless)
        if (auto code = app::run_in_window(*rt, {script, 1.0f / fps, frames_limit, &stop_requested})) return *code;
    app::script_runner runner(*rt, 1.0f / fps, std::cout, std::cerr);
    if (!script_path.empty()) {
        auto result = runner.run(script);
        if (result == app::script_result::check_failed) return 1;
        if (result == app::script_result::malformed) return 2;
        if (result == app::script_result::finished) rt->quit();
        return 0;
    }
    // Without a script the run keeps real time, so an idle headless game does not spin a core.
    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    for (long n = 0; (frames_limit < 0 || n < frames_limit) && !rt->app().quit_requested() && !stop_requested; ++n) {
        runner.step();
        next += frame;
        std::this_thread::sleep_until(next);
    }
    if (!rt->app().quit_requested()) rt->quit();
    return 0;
}
