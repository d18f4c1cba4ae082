// The runner's parse step on any text: each line split into words and checked, without a game.
// Whatever it accepts holds only finite numbers within the runner's limits, and the words of a line
// quoted back read as the same words.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_setup.h"
#include "app/script_parser.h"
#include "app/script_runner.h"
#include "engine/log.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void check_command(const app::script_command& c, std::size_t line) {
    check(c.line == line);
    check(!c.words.empty());
    for (double n : c.numbers) check(std::isfinite(n));
    const std::string& name = c.words[0];
    if (name == "frames") check(c.numbers.size() == 1 && c.numbers[0] >= 0 && c.numbers[0] <= app::script_limits::frames);
    if (name == "wait" || name == "brake") {
        check(c.numbers.size() == 1 && c.numbers[0] >= 0 && c.numbers[0] <= app::script_limits::seconds);
        // A week of frames at the fastest frame rate still counts in 64 bits.
        check(app::frames_for(c.numbers[0], 1.0 / app::script_limits::fps) <= 7'000'000'000);
    }
    if (name == "drive") check(c.numbers.size() == 3 && std::fabs(c.numbers[0]) <= 1 && std::fabs(c.numbers[1]) <= 1);
    if (name == "teleport")
        for (double n : c.numbers) check(std::fabs(n) <= app::script_limits::distance);
    if (name == "store" && c.words.size() == 5 && c.words[3] == "float") check(std::fabs(c.numbers.at(0)) <= 3.5e38);
    // The runner reads the text after at most four words.
    for (int n = 0; n <= 5; ++n) (void)c.after(n);

    // Words with no quote in them, quoted back, read as the same words.
    std::string again;
    bool plain = true;
    for (auto& w : c.words) {
        plain = plain && w.find('"') == std::string::npos;
        again += "\"" + w + "\" ";
    }
    if (plain) check(app::split_words(again) == c.words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        app::register_all_types();  // the features' commands (drive, ads, mouse...) and their checks
        return true;
    }();
    (void)ready;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }

    const app::parsed_script script = app::parse_script(lines);
    std::size_t first_bad = 0, commands = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const app::parsed_line p = app::parse_script_line(lines[i], i + 1);
        check(!(p.command && !p.error.empty()));
        if (!p.error.empty() && first_bad == 0) first_bad = i + 1;
        if (p.command) {
            check_command(*p.command, i + 1);
            if (first_bad == 0) ++commands;
        }
        // An open quote is always refused.
        if (!app::split_words(lines[i])) check(!p.command);
    }
    check(script.error_line == first_bad);
    check(script.ok() ? script.commands.size() == commands : script.commands.empty());
    return 0;
}
