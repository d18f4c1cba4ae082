#pragma once
// The runner's script lines checked before anything plays: the words of a line (double quotes keep
// spaces inside a word and must be closed), a command the runner knows, and each argument of its
// kind and within the limits below. Running a checked line is the runner's (app/script_runner.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The largest arguments the runner honours; beyond them a line is malformed.
namespace script_limits {
inline constexpr std::int64_t frames = 100'000'000;  // frames N: about 19 days at 60 frames a second
inline constexpr double seconds = 7 * 24 * 3600;     // wait, drive, brake: a week of game time
inline constexpr double ad_delay = 3600;             // ads delay: real seconds
inline constexpr double distance = 100'000;          // teleport and expect near: metres from the origin, and the tolerance
inline constexpr double yaw = 360;                   // teleport: degrees either way
inline constexpr double slider = 1'000'000;          // slider VALUE either way (the slider clamps to its own range)
inline constexpr double wheel = 720;                 // controls wheel: degrees either way
inline constexpr double tilt = 10;                   // controls tilt: g either way
inline constexpr double time_scale = 100;            // expect timescale
inline constexpr double fps = 10'000;                // --fps: 1 to this
}  // namespace script_limits

// A line that passed its checks, ready to run.
struct script_command {
    std::size_t line = 0;             // its number in the script, from 1
    std::string text;                 // the line as written
    std::vector<std::string> words;   // its words, quotes taken off
    std::vector<double> numbers;      // its numeric arguments in the order written, each within its limits

    // The line after its first n words, as written, with the quotes around it taken off (texts
    // with spaces: `type`, `expect text`, `store set K string`).
    std::string after(int n) const;
};

// Checks a command's words; numbers it reads go into c.numbers. Returns why the line is malformed,
// or an empty string when it is fine.
using command_check = std::function<std::string(script_command& c)>;

// Adds the checks of a command ("ads") or of a check ("expect ads"). Built-in commands win.
void add_script_check(const std::string& name, command_check check);

// The words of a line up to a word that starts with "#"; nullopt when a double quote is left open.
std::optional<std::vector<std::string>> split_words(std::string_view line);

// One line checked: a command, or nothing for a blank line or a comment, or why it is malformed.
struct parsed_line {
    std::optional<script_command> command;
    std::string error;  // not empty: the line is malformed
};
parsed_line parse_script_line(std::string_view text, std::size_t line_number);

// A whole script: its commands in order, or the first malformed line.
struct parsed_script {
    std::vector<script_command> commands;
    std::size_t error_line = 0;  // 0 when every line is well formed
    std::string error;
    bool ok() const { return error_line == 0; }
};
parsed_script parse_script(const std::vector<std::string>& lines);

// Argument readers for checks and command-line options: the whole word is the number (no sign
// other than "-", no spaces, nothing after it), finite and within lo..hi.
std::optional<std::int64_t> whole_number(std::string_view word, std::int64_t lo, std::int64_t hi);
std::optional<double> real_number(std::string_view word, double lo, double hi);

// For checks: reads words[i] as a number within lo..hi into c.numbers; false when it is not one.
bool take_number(script_command& c, std::size_t i, double lo, double hi);
bool take_whole(script_command& c, std::size_t i, std::int64_t lo, std::int64_t hi);

}  // namespace app
