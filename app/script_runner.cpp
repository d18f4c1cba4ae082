/*
 * Plays a checked script against the running game, one command at a time, and prints why it
 * stopped when a line fails. run parses the whole script first, then run_line acts on each
 * command: it finds objects through resolve, changes or inspects them, and advances the game only
 * through step. Names that are not built in go to registered handlers, which get the same
 * abilities through a command_env. Handlers index words and numbers without bounds tests, relying
 * on the parser's checks. A quit request ends the script between commands and cuts frame loops
 * short.
 */
#include "app/script_runner.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <unistd.h>

#include "app/onfoot_commands.h"
#include "engine/backends/sdl_gles/sdl_window.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/scene.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "engine/ui_pointer.h"
#include "platform/vehicle/vehicle_controller.h"

namespace app {
namespace {

// Nine significant digits are enough to tell any two floats apart, so a stored 0.1 shows as
// 0.100000001.
std::string format_value(const engine::stored_value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        std::ostringstream s;
        s << std::setprecision(9) << *f;
        return s.str();
    }
    return std::get<std::string>(v);
}

// Gives the same kind words that "store set" accepts.
const char* kind_name(const engine::stored_value& v) {
    if (std::holds_alternative<std::int32_t>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "string";
}

// An object may carry several controls, so each kind is tried in turn; one with no matching wiring
// falls through to the next.
bool wired_to(const engine::game_object& o, const std::string& op) {
    if (auto* b = o.get_component<engine::ui_button>(); b && b->on_click.wires(op)) return true;
    if (auto* t = o.get_component<engine::ui_toggle>(); t && t->on_value_changed.wires(op)) return true;
    if (auto* s = o.get_component<engine::ui_slider>(); s && s->on_value_changed.wires(op)) return true;
    return false;
}

std::map<std::string, command_handler>& extra_commands() {
    static std::map<std::string, command_handler> commands;
    return commands;
}

std::function<bool(const std::string&, bool)>& key_sink() {
    static std::function<bool(const std::string&, bool)> sink;
    return sink;
}

// The caller must make sure that from + 2 is a valid index; there is no test here.
engine::vec3 vec3_of(const std::vector<double>& n, std::size_t from) {
    return {static_cast<float>(n[from]), static_cast<float>(n[from + 1]), static_cast<float>(n[from + 2])};
}

}  // namespace

// Fills two tables under one name: the parser's check, without which the line is refused before it
// runs, and the handler that run_line or run_expect looks up. Built-in names are tried first in
// both places.
void add_script_command(const std::string& name, command_check check, command_handler handler) {
    add_script_check(name, std::move(check));
    extra_commands()[name] = std::move(handler);
}

// Rounds up so that the frames cover the whole time: 1.1 seconds at 0.25 a frame is 4.4, so 5
// frames.
std::int64_t frames_for(double seconds, double frame_time) {
    // Written as negated comparisons so that NaN gives 0 frames as well as zero and negative
    // values.
    if (!(seconds > 0) || !(frame_time > 0)) return 0;
    // The small subtraction absorbs rounding in the division: a quotient of 3.0000000001 gives 3
    // frames, not 4.
    double frames = std::ceil(seconds / frame_time - 1e-6);
    // The checks keep SECONDS to a week, so this holds at any frame rate the runner is given.
    if (!(frames < 9e18)) return std::numeric_limits<std::int64_t>::max();
    return frames < 0 ? 0 : static_cast<std::int64_t>(frames);
}

script_runner::script_runner(engine::runtime& rt, float frame_time, std::ostream& out, std::ostream& err)
    : rt_(rt), frame_time_(frame_time), out_(out), err_(err) {}

// A file that cannot be opened gives nullopt, while an empty one gives an empty list, which runs
// as a script with no commands.
std::optional<std::vector<std::string>> script_runner::read_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The one place where the runner advances the game. The order is hook, frame, hook, then key
// releases.
void script_runner::step() {
    if (rt_.app().quit_requested()) return;
    if (before_frame) before_frame();
    // Asked again because the hook may itself have requested the quit, and then the frame must not
    // run.
    if (rt_.app().quit_requested()) return;
    rt_.frame(frame_time_);
    if (after_frame) after_frame();
    // Releasing after the frame lets a pressed key be seen as down for one whole frame. The list
    // is then cleared, so later frames do not release it again.
    for (auto& k : release_after_frame_) send_key(k, false);
    release_after_frame_.clear();
}

void set_key_sink(std::function<bool(const std::string& key, bool down)> sink) { key_sink() = std::move(sink); }

// A key reaches what a real one reaches: the input model, and the focused input field for the
// keys that edit it.
void script_runner::send_key(const std::string& key, bool down) {
    // A sink that returns true has dealt with the key, and nothing below runs. On false the key
    // goes straight to the input model.
    if (key_sink() && key_sink()(key, down)) return;
    // Only presses edit a field, so a release stops at the input model.
    if (!down) {
        rt_.input().release(key);
        return;
    }
    rt_.input().press(key);
    if (key == "backspace" || key == "return" || key == "enter" || key == "escape")
        if (engine::scene* s = rt_.active_scene()) headless_router().edit_key(*s, key);
}

void script_runner::run_frames(std::int64_t n) {
    // Testing for quit here ends the loop at once; step does nothing after a quit, and a long wait
    // would otherwise count through all its remaining turns.
    for (std::int64_t i = 0; i < n && !rt_.app().quit_requested(); ++i) step();
}

// Returns the result so that a caller can report and leave in one statement. The printed number is
// that of the command now running, set by run before each one.
script_result script_runner::fail(const std::string& expected, const std::string& found) {
    err_ << "line " << line_number_ << ": expected " << expected << ", found " << found << "\n";
    return script_result::check_failed;
}

// For a line that cannot be carried out as written, such as one naming no object; fail is for a
// valid line whose condition does not hold.
script_result script_runner::malformed(const std::string& why) {
    err_ << "line " << line_number_ << ": " << why << "\n";
    return script_result::malformed;
}

script_result script_runner::run(const std::vector<std::string>& lines) {
    // The whole script is parsed before the first command runs, so a mistake on the last line
    // means nothing is played.
    parsed_script script = parse_script(lines);
    if (!script.ok()) {
        line_number_ = script.error_line;
        return malformed(script.error);
    }
    return run(script.commands);
}

script_result script_runner::run(const std::vector<script_command>& commands) {
    for (const script_command& c : commands) {
        line_number_ = c.line;
        script_result r = run_line(c);
        // The first result other than finished ends the script, and later commands do not run.
        if (r != script_result::finished) return r;
        // The game may ask to quit while a command is running; the script then ends as quit even
        // though that command finished.
        if (rt_.app().quit_requested()) return script_result::quit;
    }
    return script_result::finished;
}

// Turns a path or selector into an object: tag:, type:, op: and ref: search in their own ways, and
// other text is looked up as a scene path. Gives null with no active scene or no match, so callers
// must test the result.
engine::game_object* script_runner::resolve(const std::string& path) {
    engine::scene* s = rt_.active_scene();
    if (!s) return nullptr;
    // Returns what follows the prefix, or an empty string when the prefix is absent. A bare "tag:"
    // is therefore empty too and ends up as a plain path.
    auto prefixed = [&](const char* p) { return path.rfind(p, 0) == 0 ? path.substr(std::string_view(p).size()) : std::string(); };
    if (auto tag = prefixed("tag:"); !tag.empty()) return s->find_with_tag(tag);
    if (auto type = prefixed("type:"); !type.empty()) {
        engine::game_object* found = nullptr;
        s->each_object([&](engine::game_object& o) {
            // The visit is not stopped after a match, so this test is what keeps the first active
            // object instead of a later one.
            if (found || !o.active_in_hierarchy()) return;
            for (auto& c : o.components())
                if (c->type() && c->type()->name == type) found = &o;
        });
        return found;
    }
    if (auto op = prefixed("op:"); !op.empty()) {
        engine::game_object* found = nullptr;
        s->each_object([&](engine::game_object& o) {
            if (!found && o.active_in_hierarchy() && wired_to(o, op)) found = &o;
        });
        return found;
    }
    // Follows named fields from a component to the object they refer to. For
    // "ref:Panel.slots.icon" the first active Panel is the holder, slots is a record inside it,
    // and icon is a field of that record whose referenced object is returned.
    if (auto ref = prefixed("ref:"); !ref.empty()) {
        auto dot = ref.find('.');
        if (dot == std::string::npos) return nullptr;
        std::string type = ref.substr(0, dot);
        std::string field_path = ref.substr(dot + 1);
        engine::component* holder = nullptr;
        s->each_object([&](engine::game_object& o) {
            if (holder || !o.active_in_hierarchy()) return;
            for (auto& c : o.components())
                if (!holder && c->type() && c->type()->name == type) holder = c.get();
        });
        if (!holder) return nullptr;
        void* target = holder;
        const engine::component_type* t = holder->type();
        // Null while still at the component itself, where fields are looked up through its type;
        // after entering a record it points to that record's own field list.
        const std::vector<engine::field_info>* fields = nullptr;
        std::istringstream parts(field_path);
        for (std::string part; std::getline(parts, part, '.');) {
            const engine::field_info* f = nullptr;
            if (fields) {
                for (auto& x : *fields)
                    if (x.name == part) f = &x;
            } else {
                f = t->find_field(part);
            }
            if (!f) return nullptr;
            // Target and field list have to move together, since the next field's accessors are
            // applied to the record, not to the component.
            if (f->record) {
                target = f->record(target);
                fields = f->record_fields;
                continue;
            }
            // A field that is not a record ends the walk. One without an object reference gives
            // null.
            return f->referenced ? f->referenced(target) : nullptr;
        }
        // Reached when the path stops at a record, or has nothing after the dot, so there is no
        // object to return.
        return nullptr;
    }
    return s->find(path);
}

// Expects a command that passed the parser's checks; those guarantee the words and numbers indexed
// below.
script_result script_runner::run_line(const script_command& c) {
    const auto& w = c.words;
    const auto& n = c.numbers;
    const std::string& cmd = w[0];
    auto object_at = [&](const std::string& path, engine::game_object*& out) -> bool {
        out = resolve(path);
        return out != nullptr;
    };

    if (cmd == "frames") {
        run_frames(static_cast<std::int64_t>(n[0]));
        return script_result::finished;
    }
    if (cmd == "wait") {
        // Converts with the same fixed frame time that step passes to the game, so the number of
        // frames does not depend on how fast they really run.
        run_frames(frames_for(n[0], frame_time_));
        return script_result::finished;
    }
    if (cmd == "click") {
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        auto* b = o->get_component<engine::ui_button>();
        if (!b) return malformed("\"" + w[1] + "\" is not a button");
        // click reports by its result whether the button took it; the interactable flag only
        // chooses the wording of the message.
        if (!b->click()) return fail("a clickable button at " + w[1], b->interactable ? "an inactive one" : "a non-interactable one");
        return script_result::finished;
    }
    if (cmd == "toggle") {
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        auto* t = o->get_component<engine::ui_toggle>();
        if (!t) return malformed("\"" + w[1] + "\" is not a toggle");
        // The state is tested here, before the value is set, so an unusable toggle makes the
        // script fail instead of changing silently.
        if (!t->interactable || !t->is_active_and_enabled()) return fail("a usable toggle at " + w[1], "an inactive or non-interactable one");
        t->set_is_on(w[2] == "on");
        return script_result::finished;
    }
    if (cmd == "slider") {
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        auto* s = o->get_component<engine::ui_slider>();
        if (!s) return malformed("\"" + w[1] + "\" is not a slider");
        if (!s->interactable || !s->is_active_and_enabled()) return fail("a usable slider at " + w[1], "an inactive or non-interactable one");
        s->set_value(static_cast<float>(n[0]));
        return script_result::finished;
    }
    if (cmd == "type") {
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        auto* f = o->get_component<engine::ui_input_field>();
        if (!f) return malformed("\"" + w[1] + "\" is not an input field");
        if (!f->interactable || !f->is_active_and_enabled()) return fail("a usable input field at " + w[1], "an inactive or non-interactable one");
        f->set_text(c.after(2));
        // Fired after the text is set and with the text the field now holds, so listeners and the
        // field agree.
        f->on_end_edit.fire(f->text);
        return script_result::finished;
    }
    if (cmd == "use") {
        // Finds a button by what it does instead of where it is: the first active, usable one
        // whose click calls the named operation.
        engine::ui_button* chosen = nullptr;
        if (engine::scene* s = rt_.active_scene())
            s->each_object([&](engine::game_object& o) {
                if (chosen || !o.active_in_hierarchy()) return;
                auto* b = o.get_component<engine::ui_button>();
                if (!b || !b->interactable || !b->enabled()) return;
                for (auto& call : b->on_click.calls) {
                    // Calls that switch an object on or off may have no named operation, so they
                    // are matched by the word SetActive.
                    bool op_matches = (call.op && call.op->name == w[1]) || (call.activate && w[1] == "SetActive");
                    // With no argument on the line the operation alone decides; otherwise the
                    // call's argument, described as text, must equal the third word.
                    if (op_matches && (w.size() == 2 || engine::describe(call.arg) == w[2])) chosen = b;
                }
            });
        if (!chosen) return malformed("no active, interactable button is wired to " + w[1] + (w.size() == 3 ? " with " + w[2] : ""));
        chosen->click();
        return script_result::finished;
    }
    if (cmd == "key") {
        // Under the name a window gives the real key, which is the name every key reader asks for.
        const std::string key = engine::gles::sdl_window::key_name(w[2]);
        // Both "down" and "press" send the key down. Only "press" queues a release, which happens
        // at the end of the next step, so the key stays held until some later command runs a
        // frame.
        send_key(key, w[1] != "up");
        if (w[1] == "press") release_after_frame_.push_back(key);
        return script_result::finished;
    }
    if (cmd == "teleport") {
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        // The form with another path copies both position and rotation, so the two objects end up
        // facing the same way.
        if (w.size() == 3) {
            engine::game_object* other;
            if (!object_at(w[2], other)) return malformed("\"" + w[2] + "\" names nothing");
            o->set_position(other->position());
            o->set_rotation(other->rotation());
        } else {
            o->set_position(vec3_of(n, 0));
            // YAW turns about the vertical axis and sets the other angles to 0. Without it the
            // object keeps its rotation.
            if (w.size() == 6) o->set_rotation(engine::from_euler({0, static_cast<float>(n[3]), 0}));
        }
        // Moving the object does not clear its motion, so the speeds are zeroed to stop it from
        // carrying on from the new place, and the body is woken.
        if (auto* rb = o->get_component<engine::rigidbody>()) {
            rb->set_velocity({});
            rb->set_angular_velocity({});
            rb->wake_up();
        }
        // A vehicle keeps its speed in more than the body: the engine, the gear, the wheels.
        if (auto* v = o->get_component<platform::vehicle_controller>()) v->come_to_rest();
        return script_result::finished;
    }
    if (cmd == "store") {
        if (w[1] == "erase") {
            rt_.prefs().delete_all();
            return script_result::finished;
        }
        const std::string& key = w[2];
        // The casts are within range because the check limited the number to the kind being
        // stored. A string comes from the raw line instead, and with no value it is empty.
        if (w[3] == "int") rt_.prefs().set_int(key, static_cast<std::int32_t>(n[0]));
        else if (w[3] == "float") rt_.prefs().set_float(key, static_cast<float>(n[0]));
        else rt_.prefs().set_string(key, w.size() == 4 ? std::string() : c.after(4));
        return script_result::finished;
    }
    if (cmd == "expect") return run_expect(c);
    if (cmd == "dump") {
        if (w[1] == "store") {
            // Copied into an ordered map so that the dump is sorted by key and two dumps can be
            // compared. It holds pointers into the store, which does not change while it is
            // printed.
            std::map<std::string, const engine::stored_value*> sorted;
            for (auto& [k, v] : rt_.prefs().values()) sorted[k] = &v;
            for (auto& [k, v] : sorted) out_ << k << " " << kind_name(*v) << " " << format_value(*v) << "\n";
        } else if (auto* s = rt_.active_scene()) {
            out_ << "scene " << s->build_index() << " " << s->name() << "\n";
            for (auto& r : s->roots()) dump_tree(*r, 1);
        }
        return script_result::finished;
    }
    if (cmd == "quit") {
        // The host takes the quit path when the runner stops.
        rt_.app().quit();
        return script_result::quit;
    }
    if (cmd == "crash") {
        // As a kill would: no quit handlers, no final commit.
        out_.flush();
        // _exit skips the usual flushing of streams, so output written so far has to be pushed out
        // first.
        err_.flush();
        _exit(0);
    }
    // Looked up last, in keeping with the parser, where a built-in check also comes before an
    // added one of the same name.
    if (auto it = extra_commands().find(cmd); it != extra_commands().end()) return run_extra(it->second, c);
    return malformed("unknown command \"" + cmd + "\"");
}

script_result script_runner::run_expect(const script_command& c) {
    const auto& w = c.words;
    const auto& n = c.numbers;
    const std::string& what = w[1];
    auto object_at = [&](const std::string& path, engine::game_object*& out) -> bool {
        out = resolve(path);
        return out != nullptr;
    };

    if (what == "store") {
        const std::string& key = w[2];
        // Taken from the raw line, so an expected text may hold spaces without being quoted.
        std::string want = w.size() >= 4 ? c.after(3) : "";
        auto it = rt_.prefs().values().find(key);
        if (it == rt_.prefs().values().end()) return fail(key + " = " + want, "no such key");
        const auto& v = it->second;
        // The kind held in the store decides the comparison, so an expected 1.0 matches a float 1
        // but not an int 1.
        if (auto* f = std::get_if<float>(&v)) {
            auto wanted = real_number(want, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
            if (!wanted) return fail(key + " = " + want, "the float " + format_value(v));
            // The tolerance grows with the expected value: 0.0001 up to a size of 1, and 0.2 for
            // 2000.
            if (std::fabs(*f - *wanted) > 1e-4 * std::fmax(1.0, std::fabs(*wanted))) return fail(key + " = " + want, format_value(v));
        } else if (auto* i = std::get_if<std::int32_t>(&v)) {
            auto wanted = whole_number(want, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
            if (!wanted || *wanted != *i) return fail(key + " = " + want, format_value(v) + " (int)");
        } else if (format_value(v) != want) {
            return fail(key + " = \"" + want + "\"", "\"" + format_value(v) + "\"");
        }
        return script_result::finished;
    }
    if (what == "store-range") {
        const std::string& key = w[2];
        const std::string want = key + " within " + w[3] + ".." + w[4];
        auto it = rt_.prefs().values().find(key);
        if (it == rt_.prefs().values().end()) return fail(want, "no such key");
        const auto& v = it->second;
        // Floats and ints are both compared as doubles, with inclusive limits; a stored string
        // fails the check whatever it contains.
        double have = 0;
        if (auto* f = std::get_if<float>(&v)) have = *f;
        else if (auto* i = std::get_if<std::int32_t>(&v)) have = *i;
        else return fail(want, "the string \"" + format_value(v) + "\"");
        if (have < n[0] || have > n[1]) return fail(want, format_value(v));
        return script_result::finished;
    }
    if (what == "keys") {
        auto have = static_cast<double>(rt_.prefs().values().size());
        if (have != n[0]) return fail(w[2] + " keys in the store", std::to_string(rt_.prefs().values().size()));
        return script_result::finished;
    }
    if (what == "missing") {
        auto it = rt_.prefs().values().find(w[2]);
        if (it != rt_.prefs().values().end()) return fail(w[2] + " missing", format_value(it->second));
        return script_result::finished;
    }
    if (what == "text") {
        engine::game_object* o;
        if (!object_at(w[2], o)) return malformed("\"" + w[2] + "\" names nothing");
        // A label's text, or what an input field holds.
        const std::string* have = nullptr;
        // A label is preferred when the object has both. An object with neither is a malformed
        // line, not a failed comparison.
        if (auto* t = o->get_component<engine::ui_text>()) have = &t->text;
        else if (auto* f = o->get_component<engine::ui_input_field>()) have = &f->text;
        if (!have) return malformed("\"" + w[2] + "\" has no text");
        const std::string want = c.after(3);
        if (*have != want) return fail("\"" + want + "\" at " + w[2], "\"" + *have + "\"");
        return script_result::finished;
    }
    if (what == "active") {
        engine::game_object* o = resolve(w[2]);
        if (!o) {
            // A selector finds active objects only, so nothing found means not active.
            if (w[2].find(':') != std::string::npos && w[3] == "false") return script_result::finished;
            return malformed("\"" + w[2] + "\" names nothing");
        }
        bool active = o->active_in_hierarchy();
        if (active != (w[3] == "true")) return fail(w[2] + " active " + w[3], active ? "true" : "false");
        return script_result::finished;
    }
    if (what == "interactable") {
        engine::game_object* o;
        if (!object_at(w[2], o)) return malformed("\"" + w[2] + "\" names nothing");
        // Stays empty until a control is found, which separates "not interactable" from "not a
        // control". Only the control's own flag is read, so an inactive object can still count as
        // interactable.
        std::optional<bool> usable;
        if (auto* b = o->get_component<engine::ui_button>()) usable = b->interactable;
        else if (auto* t = o->get_component<engine::ui_toggle>()) usable = t->interactable;
        else if (auto* sl = o->get_component<engine::ui_slider>()) usable = sl->interactable;
        else if (auto* f = o->get_component<engine::ui_input_field>()) usable = f->interactable;
        if (!usable) return malformed("\"" + w[2] + "\" is not a control");
        if (*usable != (w[3] == "true")) return fail(w[2] + " interactable " + w[3], *usable ? "true" : "false");
        return script_result::finished;
    }
    if (what == "scene") {
        auto& sm = rt_.scenes();
        // A word that reads as a whole number is taken as a build index, so a scene whose name is
        // just a number cannot be checked by name here.
        if (auto index = whole_number(w[2], std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
            if (sm.current_index() != *index) return fail("scene " + w[2], std::to_string(sm.current_index()) + " (" + sm.current_name() + ")");
        } else if (std::string name = c.after(2); sm.current_name() != name) {
            return fail("scene " + name, sm.current_name());
        }
        return script_result::finished;
    }
    if (what == "log") {
        const std::string text = c.after(2);
        if (!engine::debug_log::contains(text)) return fail("a log line containing \"" + text + "\"", "none");
        return script_result::finished;
    }
    if (what == "near") {
        engine::game_object* o;
        if (!object_at(w[2], o)) return malformed("\"" + w[2] + "\" names nothing");
        engine::vec3 at = o->position();
        // Straight-line distance over all three axes, and a distance equal to the tolerance
        // passes.
        if (engine::distance(at, vec3_of(n, 0)) > n[3]) {
            std::ostringstream found;
            found << at.x << " " << at.y << " " << at.z;
            return fail(w[2] + " within " + w[6] + " of " + w[3] + " " + w[4] + " " + w[5], found.str());
        }
        return script_result::finished;
    }
    if (what == "fill") {
        engine::game_object* o;
        if (!object_at(w[2], o)) return malformed("\"" + w[2] + "\" names nothing");
        auto* image = o->get_component<engine::ui_image>();
        if (!image) return malformed("\"" + w[2] + "\" has no image");
        // The limits are inclusive, so MIN and MAX may be equal to ask for one exact value.
        if (image->fill_amount < n[0] || image->fill_amount > n[1])
            return fail(w[2] + " filled within " + w[3] + ".." + w[4], std::to_string(image->fill_amount));
        return script_result::finished;
    }
    if (what == "timescale") {
        float now = rt_.time().time_scale();
        // The scale is a float and the script's number a double: 0.1 differs between them by about
        // 0.0000000015, which an exact comparison would reject.
        if (std::fabs(now - n[0]) > 1e-6) return fail("time scale " + w[2], std::to_string(now));
        return script_result::finished;
    }
    // The key is built as in the parser's check_expect, so a handler registered as "expect stick"
    // is found from the word "stick".
    if (auto it = extra_commands().find("expect " + what); it != extra_commands().end()) return run_extra(it->second, c);
    return malformed("unknown check \"" + what + "\"");
}

script_result script_runner::run_extra(const command_handler& handler, const script_command& c) {
    // Handlers defined elsewhere reach the runner only through these callbacks, so their failures
    // carry the right line number and their frames go through step with its hooks and key
    // releases. The callbacks hold this runner's pointer, and env lasts only for the call.
    command_env env{rt_,
                    [this](const std::string& p) { return resolve(p); },
                    [this](const std::string& e, const std::string& f) { return fail(e, f); },
                    [this](const std::string& why) { return malformed(why); },
                    [this] { step(); }};
    return handler(env, c);
}

// Prints an object, then its children one level deeper, at two spaces a level. The root objects
// start at depth 1, which sets them under the scene line.
void script_runner::dump_tree(const engine::game_object& o, int depth) {
    out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name;
    if (o.tag != "Untagged") out_ << " [" << o.tag << "]";
    // Reports the object's own switch, not its parents', so an active child of an inactive parent
    // has no mark.
    if (!o.active_self()) out_ << " (inactive)";
    for (auto& c : o.components())
        if (c->type()) out_ << " <" << c->type()->name << ">";
    out_ << "\n";
    for (auto& ch : o.children()) dump_tree(*ch, depth + 1);
}

}  // namespace app
