// drivesim: the game. Without --headless it opens a window (app/window_main.h); where no window
// can be opened it says why and runs headless. Every run that is not killed leaves through the
// runtime's quit path, once: the game's quit, the end of a script, a closed window, SIGINT, SIGTERM.
// Exit codes: 0 done, 1 a failed check or a start that failed, 2 a malformed command line or
// script, 3 another copy holds the data folder.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/auto_quality.h"
#include "app/game_setup.h"
#include "app/script_parser.h"
#include "app/script_runner.h"
#include "app/validate.h"
#include "app/window_main.h"
#include "engine/backends/sdl_gles/wav_recorder.h"
#include "engine/data_folder_lock.h"
#include "engine/log.h"
#include "platform/links/address_opener.h"

namespace {

// A signal asks for the way out as the game's own quit does; the frame loops see the request.
std::atomic<engine::application*> signal_target{nullptr};
static_assert(std::atomic<engine::application*>::is_always_lock_free);
void on_signal(int) {
    if (engine::application* a = signal_target.load()) a->quit();
}

int usage(const std::string& why) {
    std::cerr << "drivesim: " << why << "\n"
              << "usage: drivesim [--headless] [--data-dir DIR] [--scene INDEX|NAME] [--script FILE] [--fps N] [--frames N] [--window WxH] [--dpi N] [--audio-out FILE.wav]\n"
              << "       drivesim --validate [SCENE_FILE...]\n";
    return 2;
}

int exit_code(app::script_result r) {
    if (r == app::script_result::check_failed) return 1;
    if (r == app::script_result::malformed) return 2;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string data_dir = app::default_data_dir();
    std::string assets_dir = app::default_assets_dir();
    std::string scene_arg, script_path, audio_out_path;
    bool validate = false, headless = false;
    double fps = 60;
    std::int64_t frames_limit = -1;
    std::pair<int, int> window_size{0, 0};
    double dpi = 0;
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
            auto n = value(v) ? app::real_number(v, 1, app::script_limits::fps) : std::nullopt;
            if (!n) return usage("--fps needs a rate from 1 to 10000");
            fps = *n;
        } else if (a == "--frames") {
            auto n = value(v) ? app::whole_number(v, 0, app::script_limits::frames) : std::nullopt;
            if (!n) return usage("--frames needs a whole count from 0 to 100000000");
            frames_limit = *n;
        } else if (a == "--window") {
            auto size = value(v) ? app::parse_window_size(v) : std::nullopt;
            if (!size) return usage("--window needs WIDTHxHEIGHT, each 64 to 16384 pixels");
            window_size = *size;
        } else if (a == "--dpi") {
            auto n = value(v) ? app::real_number(v, 50, 2000) : std::nullopt;
            if (!n) return usage("--dpi needs a density from 50 to 2000 dots per inch");
            dpi = *n;
        } else if (a == "--audio-out") {
            if (!value(audio_out_path)) return usage("--audio-out needs a file to write");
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

    // The whole script is checked before the game starts: a malformed line plays nothing.
    std::optional<std::vector<app::script_command>> script;
    if (!script_path.empty()) {
        auto lines = app::script_runner::read_file(script_path);
        if (!lines) {
            std::cerr << "drivesim: cannot read the script " << script_path << "\n";
            return 2;
        }
        app::register_all_types();
        app::parsed_script parsed = app::parse_script(*lines);
        if (!parsed.ok()) {
            std::cerr << "line " << parsed.error_line << ": " << parsed.error << "\n";
            return 2;
        }
        script = std::move(parsed.commands);
    }

    // The sound file is made before the game starts, so a path that cannot be written plays nothing.
    std::shared_ptr<engine::gles::wav_file> audio_out;
    if (!audio_out_path.empty()) {
        std::string why;
        audio_out = engine::gles::wav_file::create(audio_out_path, engine::gles::recording_audio_device::sample_rate, why);
        if (!audio_out) {
            std::cerr << "drivesim: " << why << "\n";
            return 2;
        }
    }

    // One game per data folder, held until the process ends: a second copy would write its own
    // values over the first one's store. It leaves before it opens anything there.
    const engine::data_folder_lock folder_lock = engine::data_folder_lock::take(data_dir);
    if (folder_lock.status() == engine::data_folder_lock::state::taken) {
        std::cerr << "drivesim: another copy of the game is running on the data folder " << data_dir
                  << "; this one leaves without touching it (close the other first, or use --data-dir)\n";
        return 3;
    }
    if (folder_lock.status() == engine::data_folder_lock::state::unusable)
        engine::debug_log::warning("data folder: no lock on " + data_dir + " (" + folder_lock.why() +
                                   "); a second copy on it would not be kept out");

    auto rt = app::make_game_runtime(data_dir, assets_dir);
    if (!rt) return 1;
    int start_index = 0;
    if (!scene_arg.empty()) {
        if (auto n = app::whole_number(scene_arg, 0, std::numeric_limits<int>::max())) start_index = static_cast<int>(*n);
        else if (auto i = rt->scenes().index_of(scene_arg)) start_index = *i;
        else return usage("no scene named " + scene_arg + " in the build list");
    }
    const bool choose_quality = !headless && !script && app::quality_unset(rt->prefs());
    if (!rt->start(start_index)) {
        std::cerr << "drivesim: scene " << start_index << " could not be started\n";
        return 1;
    }

    signal_target = &rt->app();
    struct forget_target {
        ~forget_target() { signal_target = nullptr; }  // before the runtime goes
    } forget;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    const float frame_time = static_cast<float>(1.0 / fps);
    // Links reach the desktop's browser only for a person at the window; scripts and headless runs log them.
    if (!headless && !script) platform::address_opener::set_mode(platform::address_opener::mode::desktop);
    if (!headless)
        if (auto code = app::run_in_window(*rt, {script, frame_time, frames_limit, choose_quality, data_dir,
                                                 window_size.first, window_size.second, static_cast<float>(dpi), audio_out}))
            return *code;

    app::script_runner runner(*rt, frame_time, std::cout, std::cerr);
    // Headless there are no speakers, but the mixer can still be heard in the file.
    std::optional<engine::gles::recording_audio_device> recorder;
    engine::audio_tracker heard;
    if (audio_out) {
        recorder.emplace(std::make_unique<engine::null_audio_device>(), audio_out);
        runner.after_frame = [&] {
            engine::audio_frame f = heard.next(*rt);
            app::hear_driven_vehicle(f);
            recorder->play(f);
        };
    }
    int code = 0;
    if (script) {
        code = exit_code(runner.run(*script));
    } else {
        // Without a script the run keeps real time, so an idle headless game does not spin a core.
        auto next = std::chrono::steady_clock::now();
        const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
        for (std::int64_t n = 0; (frames_limit < 0 || n < frames_limit) && !rt->app().quit_requested(); ++n) {
            runner.step();
            next += frame;
            std::this_thread::sleep_until(next);
        }
    }
    rt->quit();
    return code;
}
