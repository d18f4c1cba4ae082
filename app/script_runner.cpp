#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace app {
namespace {

std::optional<double> parse_number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> parse_int(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string format_value(const engine::stored_value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        std::ostringstream s;
        s << std::setprecision(9) << *f;
        return s.str();
    }
    return std::get<std::string>(v);
}

const char* kind_name(const engine::stored_value& v) {
    if (std::holds_alternative<std::int32_t>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "string";
}

// The words of a line after its first n, as written (for texts with spaces).
std::string rest_after(const std::string& line, int n) {
    std::size_t i = 0;
    for (int w = 0; w < n; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') ++i;
            if (i < line.size()) ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::string rest = line.substr(i);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return rest;
}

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

}  // namespace

void add_script_command(const std::string& name, command_handler handler) { extra_commands()[name] = std::move(handler); }

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') w += line[i++];
            if (i < line.size()) ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
        }
        words.push_back(std::move(w));
    }
    return words;
}

script_runner::script_runner(engine::runtime& rt, float frame_time, std::ostream& out, std::ostream& err)
    : rt_(rt), frame_time_(frame_time), out_(out), err_(err) {}

std::optional<std::vector<std::string>> script_runner::read_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void script_runner::step() {
    rt_.frame(frame_time_);
    for (auto& k : release_after_frame_) rt_.input().release(k);
    release_after_frame_.clear();
}

script_result script_runner::fail(const std::string& expected, const std::string& found) {
    err_ << "line " << line_number_ << ": expected " << expected << ", found " << found << "\n";
    return script_result::check_failed;
}

script_result script_runner::malformed(const std::string& why) {
    err_ << "line " << line_number_ << ": " << why << "\n";
    return script_result::malformed;
}

script_result script_runner::run(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        line_number_ = i + 1;
        auto words = split_words(lines[i]);
        if (words.empty()) continue;
        // Comments end a line only where a word starts with "#".
        std::string line = lines[i];
        script_result r = run_line(words, rest_after(line, 2), rest_after(line, 3));
        if (r != script_result::finished) return r;
        if (rt_.app().quit_requested()) return script_result::quit;
    }
    return script_result::finished;
}

engine::game_object* script_runner::resolve(const std::string& path) {
    engine::scene* s = rt_.active_scene();
    if (!s) return nullptr;
    auto prefixed = [&](const char* p) { return path.rfind(p, 0) == 0 ? path.substr(std::string_view(p).size()) : std::string(); };
    if (auto tag = prefixed("tag:"); !tag.empty()) return s->find_with_tag(tag);
    if (auto type = prefixed("type:"); !type.empty()) {
        engine::game_object* found = nullptr;
        s->each_object([&](engine::game_object& o) {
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
            if (f->record) {
                target = f->record(target);
                fields = f->record_fields;
                continue;
            }
            return f->referenced ? f->referenced(target) : nullptr;
        }
        return nullptr;
    }
    return s->find(path);
}

script_result script_runner::run_line(const std::vector<std::string>& w, const std::string& rest2,
                                      const std::string& rest3) {
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) { return w.size() >= n; };
    auto object_at = [&](const std::string& path, engine::game_object*& out) -> bool {
        out = resolve(path);
        return out != nullptr;
    };

    if (cmd == "frames") {
        if (w.size() != 2) return malformed("frames takes a count");
        auto n = parse_int(w[1]);
        if (!n || *n < 0) return malformed("frames takes a count of 0 or more");
        for (int i = 0; i < *n && !rt_.app().quit_requested(); ++i) step();
        return script_result::finished;
    }
    if (cmd == "wait") {
        if (w.size() != 2) return malformed("wait takes seconds");
        auto s = parse_number(w[1]);
        if (!s || *s < 0) return malformed("wait takes seconds of 0 or more");
        long frames = std::lround(std::ceil(*s / frame_time_ - 1e-6));
        for (long i = 0; i < frames && !rt_.app().quit_requested(); ++i) step();
        return script_result::finished;
    }
    if (cmd == "click") {
        if (w.size() != 2) return malformed("click takes a path");
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        auto* b = o->get_component<engine::ui_button>();
        if (!b) return malformed("\"" + w[1] + "\" is not a button");
        if (!b->click()) return fail("a clickable button at " + w[1], b->interactable ? "an inactive one" : "a non-interactable one");
        return script_result::finished;
    }
    if (cmd == "toggle") {
        if (w.size() != 3 || (w[2] != "on" && w[2] != "off")) return malformed("toggle takes a path and on|off");
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        auto* t = o->get_component<engine::ui_toggle>();
        if (!t) return malformed("\"" + w[1] + "\" is not a toggle");
        if (!t->interactable || !t->is_active_and_enabled()) return fail("a usable toggle at " + w[1], "an inactive or non-interactable one");
        t->set_is_on(w[2] == "on");
        return script_result::finished;
    }
    if (cmd == "slider") {
        if (w.size() != 3) return malformed("slider takes a path and a value");
        auto v = parse_number(w[2]);
        if (!v) return malformed("slider takes a number");
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        auto* s = o->get_component<engine::ui_slider>();
        if (!s) return malformed("\"" + w[1] + "\" is not a slider");
        if (!s->interactable || !s->is_active_and_enabled()) return fail("a usable slider at " + w[1], "an inactive or non-interactable one");
        s->set_value(static_cast<float>(*v));
        return script_result::finished;
    }
    if (cmd == "type") {
        if (w.size() < 2) return malformed("type takes a path and a text");
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        auto* f = o->get_component<engine::ui_input_field>();
        if (!f) return malformed("\"" + w[1] + "\" is not an input field");
        if (!f->interactable || !f->is_active_and_enabled()) return fail("a usable input field at " + w[1], "an inactive or non-interactable one");
        f->set_text(rest2);
        f->on_end_edit.fire(f->text);
        return script_result::finished;
    }
    if (cmd == "use") {
        if (w.size() < 2 || w.size() > 3) return malformed("use takes an operation and an optional argument");
        engine::ui_button* chosen = nullptr;
        rt_.active_scene()->each_object([&](engine::game_object& o) {
            if (chosen || !o.active_in_hierarchy()) return;
            auto* b = o.get_component<engine::ui_button>();
            if (!b || !b->interactable || !b->enabled()) return;
            for (auto& call : b->on_click.calls) {
                bool op_matches = (call.op && call.op->name == w[1]) || (call.activate && w[1] == "SetActive");
                if (op_matches && (w.size() == 2 || engine::describe(call.arg) == w[2])) chosen = b;
            }
        });
        if (!chosen) return malformed("no active, interactable button is wired to " + w[1] + (w.size() == 3 ? " with " + w[2] : ""));
        chosen->click();
        return script_result::finished;
    }
    if (cmd == "key") {
        if (w.size() != 3 || (w[1] != "down" && w[1] != "up" && w[1] != "press")) return malformed("key takes down|up|press and a key");
        if (w[1] == "down") rt_.input().press(w[2]);
        else if (w[1] == "up") rt_.input().release(w[2]);
        else {
            rt_.input().press(w[2]);
            release_after_frame_.push_back(w[2]);
        }
        return script_result::finished;
    }
    if (cmd == "teleport") {
        if (w.size() != 3 && w.size() != 5 && w.size() != 6) return malformed("teleport takes a path and X Y Z [YAW] or another path");
        engine::game_object* o;
        if (!object_at(w[1], o)) return malformed("\"" + w[1] + "\" names nothing");
        if (w.size() == 3) {
            engine::game_object* other;
            if (!object_at(w[2], other)) return malformed("\"" + w[2] + "\" names nothing");
            o->set_position(other->position());
            o->set_rotation(other->rotation());
        } else {
            auto x = parse_number(w[2]), y = parse_number(w[3]), z = parse_number(w[4]);
            if (!x || !y || !z) return malformed("teleport takes numbers");
            o->set_position({static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)});
            if (w.size() == 6) {
                auto yaw = parse_number(w[5]);
                if (!yaw) return malformed("teleport takes a number for the yaw");
                o->set_rotation(engine::from_euler({0, static_cast<float>(*yaw), 0}));
            }
        }
        if (auto* rb = o->get_component<engine::rigidbody>()) {
            rb->set_velocity({});
            rb->set_angular_velocity({});
            rb->wake_up();
        }
        return script_result::finished;
    }
    if (cmd == "store") {
        if (w.size() == 2 && w[1] == "erase") {
            rt_.prefs().delete_all();
            return script_result::finished;
        }
        if (w.size() < 4 || w[1] != "set") return malformed("store takes set KEY int|float|string VALUE, or erase");
        const std::string& key = w[2];
        if (w[3] == "int") {
            auto v = w.size() == 5 ? parse_int(w[4]) : std::nullopt;
            if (!v) return malformed("store set int takes a whole number");
            rt_.prefs().set_int(key, *v);
        } else if (w[3] == "float") {
            auto v = w.size() == 5 ? parse_number(w[4]) : std::nullopt;
            if (!v) return malformed("store set float takes a number");
            rt_.prefs().set_float(key, static_cast<float>(*v));
        } else if (w[3] == "string") {
            rt_.prefs().set_string(key, w.size() == 4 ? std::string() : rest_after(rest3, 1));
        } else {
            return malformed("store set takes int, float or string");
        }
        return script_result::finished;
    }
    if (cmd == "expect") {
        if (!need(2)) return malformed("expect what?");
        const std::string& what = w[1];
        if (what == "store") {
            if (w.size() < 3) return malformed("expect store takes a key and a value");
            const std::string& key = w[2];
            std::string want = w.size() >= 4 ? rest3 : "";
            auto it = rt_.prefs().values().find(key);
            if (it == rt_.prefs().values().end()) return fail(key + " = " + want, "no such key");
            const auto& v = it->second;
            if (auto* f = std::get_if<float>(&v)) {
                auto n = parse_number(want);
                if (!n) return fail(key + " = " + want, "the float " + format_value(v));
                if (std::fabs(*f - *n) > 1e-4 * std::fmax(1.0, std::fabs(*n))) return fail(key + " = " + want, format_value(v));
            } else if (auto* i = std::get_if<std::int32_t>(&v)) {
                auto n = parse_int(want);
                if (!n || *n != *i) return fail(key + " = " + want, format_value(v) + " (int)");
            } else if (format_value(v) != want) {
                return fail(key + " = \"" + want + "\"", "\"" + format_value(v) + "\"");
            }
            return script_result::finished;
        }
        if (what == "store-range") {
            // For amounts drawn at random (a passenger group): a stored number within MIN..MAX.
            auto lo = w.size() == 5 ? parse_number(w[3]) : std::nullopt;
            auto hi = w.size() == 5 ? parse_number(w[4]) : std::nullopt;
            if (!lo || !hi || *lo > *hi) return malformed("expect store-range takes a key, MIN and MAX");
            const std::string& key = w[2];
            const std::string want = key + " within " + w[3] + ".." + w[4];
            auto it = rt_.prefs().values().find(key);
            if (it == rt_.prefs().values().end()) return fail(want, "no such key");
            const auto& v = it->second;
            double n = 0;
            if (auto* f = std::get_if<float>(&v)) n = *f;
            else if (auto* i = std::get_if<std::int32_t>(&v)) n = *i;
            else return fail(want, "the string \"" + format_value(v) + "\"");
            if (n < *lo || n > *hi) return fail(want, format_value(v));
            return script_result::finished;
        }
        if (what == "keys") {
            auto n = w.size() == 3 ? parse_int(w[2]) : std::nullopt;
            if (!n) return malformed("expect keys takes a count");
            auto have = static_cast<int>(rt_.prefs().values().size());
            if (have != *n) return fail(w[2] + " keys in the store", std::to_string(have));
            return script_result::finished;
        }
        if (what == "missing") {
            if (w.size() != 3) return malformed("expect missing takes a key");
            auto it = rt_.prefs().values().find(w[2]);
            if (it != rt_.prefs().values().end()) return fail(w[2] + " missing", format_value(it->second));
            return script_result::finished;
        }
        if (what == "text") {
            if (w.size() < 3) return malformed("expect text takes a path and a text");
            engine::game_object* o;
            if (!object_at(w[2], o)) return malformed("\"" + w[2] + "\" names nothing");
            auto* t = o->get_component<engine::ui_text>();
            if (!t) return malformed("\"" + w[2] + "\" has no text");
            if (t->text != rest3) return fail("\"" + rest3 + "\" at " + w[2], "\"" + t->text + "\"");
            return script_result::finished;
        }
        if (what == "active") {
            if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) return malformed("expect active takes a path and true|false");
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
            if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) return malformed("expect interactable takes a path and true|false");
            engine::game_object* o;
            if (!object_at(w[2], o)) return malformed("\"" + w[2] + "\" names nothing");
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
            if (w.size() < 3) return malformed("expect scene takes an index or a name");
            auto& sm = rt_.scenes();
            if (auto n = parse_int(w[2])) {
                if (sm.current_index() != *n) return fail("scene " + w[2], std::to_string(sm.current_index()) + " (" + sm.current_name() + ")");
            } else if (sm.current_name() != rest2) {
                return fail("scene " + rest2, sm.current_name());
            }
            return script_result::finished;
        }
        if (what == "log") {
            if (rest2.empty()) return malformed("expect log takes a text");
            if (!engine::debug_log::contains(rest2)) return fail("a log line containing \"" + rest2 + "\"", "none");
            return script_result::finished;
        }
        if (what == "near") {
            if (w.size() != 7) return malformed("expect near takes a path, X Y Z and a tolerance");
            auto x = parse_number(w[3]), y = parse_number(w[4]), z = parse_number(w[5]), tol = parse_number(w[6]);
            if (!x || !y || !z || !tol) return malformed("expect near takes numbers");
            engine::game_object* o;
            if (!object_at(w[2], o)) return malformed("\"" + w[2] + "\" names nothing");
            engine::vec3 want{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)};
            engine::vec3 at = o->position();
            if (engine::distance(at, want) > *tol) {
                std::ostringstream found;
                found << at.x << " " << at.y << " " << at.z;
                return fail(w[2] + " within " + w[6] + " of " + w[3] + " " + w[4] + " " + w[5], found.str());
            }
            return script_result::finished;
        }
        if (what == "timescale") {
            auto v = w.size() == 3 ? parse_number(w[2]) : std::nullopt;
            if (!v) return malformed("expect timescale takes a number");
            float now = rt_.time().time_scale();
            if (std::fabs(now - *v) > 1e-6) return fail("time scale " + w[2], std::to_string(now));
            return script_result::finished;
        }
        if (auto it = extra_commands().find("expect " + what); it != extra_commands().end()) return run_extra(it->second, w);
        return malformed("unknown check \"" + what + "\"");
    }
    if (cmd == "dump") {
        if (w.size() == 2 && w[1] == "store") {
            std::map<std::string, const engine::stored_value*> sorted;
            for (auto& [k, v] : rt_.prefs().values()) sorted[k] = &v;
            for (auto& [k, v] : sorted) out_ << k << " " << kind_name(*v) << " " << format_value(*v) << "\n";
            return script_result::finished;
        }
        if (w.size() == 2 && w[1] == "tree") {
            if (auto* s = rt_.active_scene()) {
                out_ << "scene " << s->build_index() << " " << s->name() << "\n";
                for (auto& r : s->roots()) dump_tree(*r, 1);
            }
            return script_result::finished;
        }
        return malformed("dump takes store or tree");
    }
    if (cmd == "quit") {
        if (w.size() != 1) return malformed("quit takes nothing");
        rt_.quit();
        return script_result::quit;
    }
    if (cmd == "crash") {
        if (w.size() != 1) return malformed("crash takes nothing");
        // As a kill would: no quit handlers, no final commit.
        out_.flush();
        err_.flush();
        _exit(0);
    }
    if (auto it = extra_commands().find(cmd); it != extra_commands().end()) return run_extra(it->second, w);
    return malformed("unknown command \"" + cmd + "\"");
}

script_result script_runner::run_extra(const command_handler& handler, const std::vector<std::string>& words) {
    command_env env{rt_,
                    [this](const std::string& p) { return resolve(p); },
                    [this](const std::string& e, const std::string& f) { return fail(e, f); },
                    [this](const std::string& why) { return malformed(why); },
                    [this] { step(); }};
    return handler(env, words);
}

void script_runner::dump_tree(const engine::game_object& o, int depth) {
    out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name;
    if (o.tag != "Untagged") out_ << " [" << o.tag << "]";
    if (!o.active_self()) out_ << " (inactive)";
    for (auto& c : o.components())
        if (c->type()) out_ << " <" << c->type()->name << ">";
    out_ << "\n";
    for (auto& ch : o.children()) dump_tree(*ch, depth + 1);
}

}  // namespace app
