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
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace app {

enum class script_result { finished = 0, check_failed = 1, malformed = 2, quit = 3 };

// What a command added by a feature gets to work with.
struct command_env {
    engine::runtime& rt;
    std::function<engine::game_object*(const std::string& path)> resolve;  // PATH or selector; null if nothing
    std::function<script_result(const std::string& expected, const std::string& found)> fail;
    std::function<script_result(const std::string& why)> malformed;
    std::function<void()> step;  // one frame
};
using command_handler = std::function<script_result(command_env& env, const std::vector<std::string>& words)>;

// Adds a command ("ads") or a check ("expect ads") to every runner. Built-in commands win.
void add_script_command(const std::string& name, command_handler handler);

class script_runner {
public:
    script_runner(engine::runtime& rt, float frame_time, std::ostream& out, std::ostream& err);

    // Runs every line; stops at the first failed check, malformed line or quit.
    script_result run(const std::vector<std::string>& lines);
    static std::optional<std::vector<std::string>> read_file(const std::string& path);

    // One frame at the fixed frame time, with the runner's pending key releases.
    void step();

private:
    script_result run_line(const std::vector<std::string>& words, const std::string& rest_after_2,
                           const std::string& rest_after_3);
    engine::game_object* resolve(const std::string& path);
    script_result fail(const std::string& expected, const std::string& found);
    script_result malformed(const std::string& why);
    void dump_tree(const engine::game_object& o, int depth);
    script_result run_extra(const command_handler& handler, const std::vector<std::string>& words);

    engine::runtime& rt_;
    float frame_time_;
    std::ostream& out_;
    std::ostream& err_;
    std::size_t line_number_ = 0;
    std::vector<std::string> release_after_frame_;
};

// Splits a line into words; double quotes keep spaces inside a word.
std::vector<std::string> split_words(const std::string& line);

}  // namespace app
