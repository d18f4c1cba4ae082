#pragma once
// The headless runner's script language: one command per line, "#" starts a comment.
//   frames N | wait SECONDS
//   click PATH | toggle PATH on|off | slider PATH VALUE | type PATH TEXT | use OPERATION [ARG]
//   key down|up|press KEY
//   teleport PATH X Y Z [YAW] | teleport PATH OTHERPATH
//   store set KEY int|float|string VALUE | store erase
//   expect store KEY VALUE | expect store-range KEY MIN MAX | expect missing KEY | expect keys COUNT | expect text PATH TEXT | expect active PATH true|false
//   expect interactable PATH true|false
//   expect scene INDEX|NAME | expect log TEXT | expect timescale VALUE | expect near PATH X Y Z TOLERANCE
//   dump store | dump tree | quit | crash
// PATH is an object path of the current scene or a selector: tag:TAG, type:COMPONENT,
// ref:COMPONENT.field[.field...], op:OPERATION. Words with spaces go in double quotes.
// Every line is checked before the first one runs (app/script_parser.h); the runner never takes
// the quit path itself: it stops when a quit is requested and its host leaves (runtime::quit).
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/script_parser.h"
#include "engine/runtime.h"

namespace app {

enum class script_result { finished = 0, check_failed = 1, malformed = 2, quit = 3 };

// What a command added by a feature gets to work with.
struct command_env {
    engine::runtime& rt;
    std::function<engine::game_object*(const std::string& path)> resolve;  // PATH or selector; null if nothing
    std::function<script_result(const std::string& expected, const std::string& found)> fail;
    std::function<script_result(const std::string& why)> malformed;  // for what only running can tell (a PATH naming nothing)
    std::function<void()> step;  // one frame; does nothing once a quit is requested
};
// Runs a command that passed its check: its words and numbers are as the check left them.
using command_handler = std::function<script_result(command_env& env, const script_command& c)>;

// Adds a command ("ads") or a check ("expect ads") to every runner: its check runs when the script
// is read, its handler when the line plays. Built-in commands win.
void add_script_command(const std::string& name, command_check check, command_handler handler);

// Where the runner's keys go while a window runs (its event queue, as a player's keys do); empty:
// straight to the input model and the headless UI router. Returns false when refused.
void set_key_sink(std::function<bool(const std::string& key, bool down)> sink);

class script_runner {
public:
    // frame_time: seconds of a frame, more than 0.
    script_runner(engine::runtime& rt, float frame_time, std::ostream& out, std::ostream& err);

    // Checks every line, then runs them; stops at the first failed check, malformed line or quit.
    script_result run(const std::vector<std::string>& lines);
    // Runs checked commands, in the same way.
    script_result run(const std::vector<script_command>& commands);
    static std::optional<std::vector<std::string>> read_file(const std::string& path);

    // One frame at the fixed frame time, with the runner's pending key releases. Nothing runs once
    // a quit is requested (by the game, a signal or before_frame).
    void step();
    // Around each frame the runner runs: a window polls its events before and draws after.
    std::function<void()> before_frame, after_frame;
    // The line playing now (from 1), 0 before the first.
    std::size_t line_number() const { return line_number_; }

private:
    script_result run_line(const script_command& c);
    script_result run_expect(const script_command& c);
    engine::game_object* resolve(const std::string& path);
    script_result fail(const std::string& expected, const std::string& found);
    script_result malformed(const std::string& why);
    void dump_tree(const engine::game_object& o, int depth);
    script_result run_extra(const command_handler& handler, const script_command& c);
    void run_frames(std::int64_t n);
    void send_key(const std::string& key, bool down);

    engine::runtime& rt_;
    float frame_time_;
    std::ostream& out_;
    std::ostream& err_;
    std::size_t line_number_ = 0;
    std::vector<std::string> release_after_frame_;
};

// Frames that SECONDS of game time take at frame_time (as wait counts them).
std::int64_t frames_for(double seconds, double frame_time);

}  // namespace app
