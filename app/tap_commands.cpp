/*
 * Plays taps on a scene's usable controls and reports those that do not answer, or checks that the
 * last tap reached a given control. The walk is breadth first: a panel state is taken from a queue
 * and restored, its controls are tapped by finger and by mouse, and a finger tap that leads to a
 * new set of tappable controls queues that state in turn. Taps enter as window events and the
 * verdict is read from the host's pointer router, so the path tested is the one a player's input
 * takes. Restoring comes before each tap, so one tap's effects on active flags, store and time
 * scale do not leak into the next.
 */
#include "app/tap_commands.h"

#include <deque>
#include <iostream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/backends/sdl_gles/sdl_window.h"
#include "engine/frame_host.h"
#include "engine/game_object.h"
#include "engine/render_list.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace app {
namespace {

using engine::game_object;
using engine::vec2;
// An object by the child indices from the scene's roots down: the same after the scene is loaded
// again, where the objects themselves are new.
using locator = std::vector<std::size_t>;

constexpr float frame_time = 1.0f / 60;
// Bounds the walk, as each new set of controls adds a state to try.
constexpr std::size_t most_states = 80;
// Counts the frame that takes the tap: one run directly and two more through frame().
constexpr int frames_after_tap = 3;

// Visits parents before children. The same vector is changed in place during the walk, so a
// callback that keeps a locator must copy it. For example, {2, 0, 1} is root 2, its child 0, and
// that one's child 1.
template <class F>
void each_located(game_object& o, locator& at, F& f) {
    f(o, at);
    for (std::size_t i = 0; i < o.children().size(); ++i) {
        at.push_back(i);
        each_located(*o.children()[i], at, f);
        at.pop_back();
    }
}

template <class F>
void each_located(const engine::scene& s, F&& f) {
    locator at;
    for (std::size_t i = 0; i < s.roots().size(); ++i) {
        at.assign(1, i);
        each_located(*s.roots()[i], at, f);
    }
}

// Null when the path no longer fits the tree. It goes by position only, so a tree whose children
// were reordered gives whichever object now stands there.
game_object* locate(const engine::scene& s, const locator& where) {
    if (where.empty() || where[0] >= s.roots().size()) return nullptr;
    game_object* o = s.roots()[where[0]].get();
    for (std::size_t k = 1; k < where.size(); ++k) {
        if (where[k] >= o->children().size()) return nullptr;
        o = o->children()[where[k]].get();
    }
    return o;
}

// Names joined from the root down, as in "canvas/menu/play". Null is accepted because a release
// may have no object under it, and the fault texts print that too.
std::string path_of(const game_object* o) {
    if (!o) return "nothing";
    std::string p = o->name;
    for (const game_object* up = o->parent(); up; up = up->parent()) p = up->name + "/" + p;
    return p;
}

// A control a player could use now: active, enabled and interactable.
bool usable_control(const game_object& o) {
    // The rect_transform test is what lets centre_of use the component unchecked. Below it the
    // first control component found decides alone: a disabled button gives false even if the
    // object also has an enabled toggle.
    if (!o.active_in_hierarchy() || o.destroy_pending() || !o.get_component<engine::rect_transform>()) return false;
    if (auto* b = o.get_component<engine::ui_button>()) return b->enabled() && b->interactable;
    if (auto* t = o.get_component<engine::ui_toggle>()) return t->enabled() && t->interactable;
    if (auto* s = o.get_component<engine::ui_slider>()) return s->enabled() && s->interactable;
    if (auto* f = o.get_component<engine::ui_input_field>()) return f->enabled() && f->interactable;
    return false;
}

// Needs an object with a rect_transform; callers pass only objects that went through
// usable_control.
vec2 centre_of(const game_object& o) {
    auto r = o.get_component<engine::rect_transform>()->screen_rect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The first graphic a player sees at p: drawn, shown, topmost in painting order. Clear graphics
// are looked through, as an eye does.
game_object* drawn_at(const engine::scene& s, vec2 p) {
    // Painting order runs from back to front, so the walk goes backwards and the first hit is the
    // topmost.
    auto order = engine::ui_paint_order(s);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        game_object& o = **it;
        auto* img = o.get_component<engine::ui_image>();
        auto* txt = o.get_component<engine::ui_text>();
        if (!(img && img->enabled()) && !(txt && txt->enabled())) continue;
        if (!engine::ui_graphic_drawn(o)) continue;
        if (o.get_component<engine::rect_transform>()->screen_rect().contains(p)) return &o;
    }
    return nullptr;
}

// What restore can put back: active flags, time scale and store. Positions, texts or control
// values changed by a tap are not part of it. Flags are kept by locator, not pointer, so they
// still apply after the scene is loaded again.
struct ui_state {
    std::vector<std::pair<locator, bool>> active;
    float time_scale = 1;
    std::unordered_map<std::string, engine::stored_value> store;
    std::string via;  // the taps that opened it, from the scene as the script left it
};

// Good for one run: origin_, index_ and screen_ are set at its start, and the faults gather until
// its end.
class tap_walk {
public:
    tap_walk(command_env& env, engine::frame_host& host, engine::gles::sdl_window& window, float settle_seconds)
        : env_(env), rt_(env.rt), host_(host), window_(window), settle_frames_(static_cast<int>(settle_seconds * 60)) {}

    script_result run() {
        origin_ = rt_.active_scene();
        if (!origin_) return env_.fail("a scene to tap through", "none");
        index_ = rt_.scenes().current_index();
        int w = 1, h = 1;
        window_.drawable_size(w, h);
        screen_ = {static_cast<float>(w), static_cast<float>(h)};
        std::deque<ui_state> queue{capture("")};
        std::set<std::string> seen{signature()};
        std::size_t states = 0, tried = 0;
        while (!queue.empty() && !rt_.app().quit_requested()) {
            ui_state state = std::move(queue.front());
            queue.pop_front();
            // The count goes up before the test, so stopping here leaves states at 81 with 80
            // explored; the summary takes the smaller of the two.
            if (++states > most_states) {
                out() << "tap all: stopped after " << most_states << " panel states\n";
                break;
            }
            restore(state);
            std::vector<locator> controls = on_top(true, state.via);
            out() << "tap all: " << (state.via.empty() ? "as it starts" : state.via) << ": " << controls.size() << " controls\n";
            for (const locator& where : controls) {
                // Finger and mouse each start from the restored state, otherwise a button that
                // closes its own panel would be gone for the second.
                for (bool finger : {true, false}) {
                    restore(state);
                    // Looked up again after each restore, since a scene loaded anew has new
                    // objects and an older pointer would dangle.
                    game_object* c = locate(*rt_.active_scene(), where);
                    if (!c || !usable_control(*c)) continue;
                    // Taken before the tap, which may destroy the control.
                    const std::string name = path_of(c);
                    ++tried;
                    tap(*c, finger, state.via);
                    // Only the finger tap opens new states, so the mouse adds a check but no
                    // second search. A tap that left the scene is not followed; the next restore
                    // loads the scene again.
                    if (!finger || rt_.active_scene() != origin_) continue;
                    // What the tap opened is explored in turn.
                    if (seen.insert(signature()).second) queue.push_back(capture(state.via.empty() ? name : state.via + " > " + name));
                }
            }
        }
        out() << "tap all: " << tried << " taps in " << std::min(states, most_states) << " panel states of scene "
              << index_ << ", " << faults_.size() << " unanswered\n";
        if (faults_.empty()) return script_result::finished;
        std::string found;
        for (auto& f : faults_) found += "\n  " + f;
        return env_.fail("every control on top to answer a finger and the mouse at its centre", std::to_string(faults_.size()) + ":" + found);
    }

private:
    std::ostream& out() { return std::cout; }

    // Events in, the frame run, nothing drawn: what is tested is where the pointer goes.
    void frame() {
        host_.begin_frame();
        rt_.frame(frame_time);
    }

    ui_state capture(std::string via) {
        ui_state s;
        // Keeps each object's own flag, not whether it shows: a child that is on under a hidden
        // panel must stay on when the panel is shown again.
        each_located(*rt_.active_scene(), [&](game_object& o, const locator& at) { s.active.emplace_back(at, o.active_self()); });
        s.time_scale = rt_.time().time_scale();
        for (auto& [k, v] : rt_.prefs().values()) s.store.emplace(k, v);
        s.via = std::move(via);
        return s;
    }

    // A state is told by the controls a player can tap in it.
    std::string signature() {
        // Locators {0, 2} and {1} give "0.2.|1.|"; the separators keep {1, 2} apart from {12}.
        // States that differ only in text or store values count as the same one.
        std::string sig;
        for (const locator& l : on_top(false)) {
            for (std::size_t i : l) sig += std::to_string(i) + ".";
            sig += "|";
        }
        return sig;
    }

    // Leaves the store untouched when it already matches. Otherwise it is emptied first, so that
    // keys a tap added disappear as well as changed ones going back.
    void restore_store(const ui_state& s) {
        std::unordered_map<std::string, engine::stored_value> now;
        for (auto& [k, v] : rt_.prefs().values()) now.emplace(k, v);
        if (now == s.store) return;
        rt_.prefs().delete_all();
        for (auto& [k, v] : s.store) {
            if (auto* i = std::get_if<std::int32_t>(&v)) rt_.prefs().set_int(k, *i);
            else if (auto* f = std::get_if<float>(&v)) rt_.prefs().set_float(k, *f);
            else rt_.prefs().set_string(k, std::get<std::string>(v));
        }
    }

    // The store goes back before a load, so the scene starts from the right values, and again
    // after settling, whose frames may have written to it. The time scale is 1 while settling,
    // since a tap may have left the game paused; the state's own scale is set last.
    void restore(const ui_state& s) {
        restore_store(s);
        if (rt_.active_scene() != origin_ || rt_.scenes().current_index() != index_) {
            rt_.scenes().load(index_);
            rt_.time().set_time_scale(1);
            frame();
            for (int i = 0; i < settle_frames_ && !rt_.app().quit_requested(); ++i) frame();
            origin_ = rt_.active_scene();
            restore_store(s);
        }
        // Runs parents before children, as captured, and calls set_active only where the flag
        // differs. Locators that find nothing are skipped.
        for (auto& [at, on] : s.active)
            if (game_object* o = locate(*origin_, at); o && o->active_self() != on) o->set_active(on);
        rt_.time().set_time_scale(s.time_scale);
    }

    // The usable controls whose centre shows their own graphic; the others are noted once.
    std::vector<locator> on_top(bool note, const std::string& via = "") {
        // With note false nothing is reported, so signature() can call this freely. With note
        // true, noted_ limits these faults to one for a path over the whole walk, named with the
        // first state that showed it.
        std::vector<locator> found;
        const engine::scene& s = *rt_.active_scene();
        each_located(s, [&](game_object& o, const locator& at) {
            if (!usable_control(o)) return;
            const vec2 p = centre_of(o);
            if (p.x < 0 || p.y < 0 || p.x > screen_.x || p.y > screen_.y) {
                // Nothing a finger can reach: as much a fault as a control covered by a clear area.
                if (note && noted_.insert(path_of(&o)).second)
                    faults_.push_back(path_of(&o) + (via.empty() ? "" : " after " + via) + ": its centre lies off the screen");
                return;
            }
            // The handler of the graphic is compared, not the graphic itself, so a control can be
            // shown by another object such as its label.
            game_object* seen = drawn_at(s, p);
            game_object* owner = engine::ui_pointer_router::handler_of(seen);
            if (owner == &o) {
                found.push_back(at);
                return;
            }
            // Drawn over by a panel is by design, and so is lying under a dialog's controls where the
            // dialog's backdrop covers the screen (a finger meets only the dialog). A control over
            // another with no backdrop between them leaves the one below half covered and live.
            if (!note || !owner || !usable_control(*owner)) return;
            if (behind_backdrop(o, *owner)) return;
            if (noted_.insert(path_of(&o)).second)
                faults_.push_back(path_of(&o) + (via.empty() ? "" : " after " + via) + ": it lies under the control " + path_of(owner) +
                                  ", whose dialog has no full-screen backdrop");
        });
        return found;
    }

    // Whether a holder of the control on top, one that does not hold the control below, draws a
    // full-screen image: the dialog's backdrop, painted with the dialog above what it covers.
    bool behind_backdrop(const game_object& below, const game_object& top) const {
        // Climbs from the top control and gives up at the first holder shared with the one below,
        // as an image there lies behind both. With canvas/shop/close over canvas/play, close and
        // shop are tried, and canvas ends the search.
        for (const game_object* up = &top; up; up = up->parent()) {
            bool holds_below = false;
            for (const game_object* b = &below; b && !holds_below; b = b->parent()) holds_below = b == up;
            if (holds_below) return false;
            auto* img = up->get_component<engine::ui_image>();
            if (!img || !img->enabled() || !engine::ui_graphic_drawn(*up)) continue;
            const auto r = up->get_component<engine::rect_transform>()->screen_rect();
            // Half a pixel of slack for rounding: on a screen 1280 wide, an image from 0.3 to
            // 1279.6 still covers it.
            if (r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= screen_.x - 0.5f && r.y + r.height >= screen_.y - 0.5f) return true;
        }
        return false;
    }

    // Expects the state already restored. Faults found here bypass noted_, so one control can be
    // listed for finger, for mouse and in several states.
    void tap(game_object& c, bool finger, const std::string& via) {
        using mouse = engine::gles::sdl_window::mouse_action;
        using touch = engine::gles::sdl_window::finger_action;
        const vec2 p = centre_of(c);
        const std::string name = path_of(&c);
        // The router keeps its last release between taps; only a changed count shows that this tap
        // produced one.
        const std::uint64_t before = host_.pointer().last_release().count;
        bool queued = finger ? window_.push_finger(touch::down, 150, p) && window_.push_finger(touch::up, 150, p)
                             : window_.push_mouse(mouse::move, p) && window_.push_mouse(mouse::press, p) &&
                                   window_.push_mouse(mouse::release, p);
        // Only the host's half of a frame runs here, so the release is read before game code can
        // destroy the objects it points to.
        host_.begin_frame();
        const auto& r = host_.pointer().last_release();
        std::string fault;
        // The order matters: without a new release, pressed and over still describe an earlier
        // tap, so the count is tested before them.
        if (!queued) fault = "SDL refused the events";
        else if (r.count == before) fault = "the UI never got the release (a layer over the UI took it)";
        else if (r.pressed != &c) fault = "the press went to " + path_of(r.pressed);
        else if (r.over != &c) fault = "the release was over " + path_of(r.over);
        else if (!r.acted) fault = "it did not answer";
        if (!fault.empty()) {
            std::ostringstream where;
            where << name << " by " << (finger ? "finger" : "mouse") << " at (" << static_cast<int>(p.x) << ", " << static_cast<int>(p.y)
                  << ")" << (via.empty() ? "" : " after " + via) << ": " << fault;
            faults_.push_back(where.str());
        }
        // An exit button asks the game to quit: the tap answered, and the walk goes on.
        rt_.app().withdraw_quit();
        // Completes the frame begun above, hence no second begin_frame; the loop then starts from
        // 1.
        rt_.frame(frame_time);
        for (int i = 1; i < frames_after_tap && !rt_.app().quit_requested(); ++i) frame();
        // Withdraws a quit requested during these frames too, as a pending one would end the loop
        // in run().
        rt_.app().withdraw_quit();
    }

    command_env& env_;
    engine::runtime& rt_;
    engine::frame_host& host_;
    engine::gles::sdl_window& window_;
    int settle_frames_;
    // Compared by address to notice that a tap changed the scene; restore replaces it after a
    // load.
    engine::scene* origin_ = nullptr;
    int index_ = -1;
    // Drawable size read once at the start of run(), the bounds for centres and backdrops.
    vec2 screen_{};
    std::vector<std::string> faults_;
    std::set<std::string> noted_;
};

}  // namespace

// The word count is tested first, so the indexing after it stays in range. take_number leaves
// SECONDS in c.numbers, where tap_command reads it.
std::string check_tap(script_command& c) {
    return c.words.size() == 3 && c.words[1] == "all" && take_number(c, 2, 0, 60) ? "" : "tap takes all and SECONDS (0..60)";
}

script_result tap_command(command_env& env, const script_command& c, engine::frame_host& host, engine::gles::sdl_window& window) {
    return tap_walk(env, host, window, static_cast<float>(c.numbers[0])).run();
}

std::string check_expect_tapped(script_command& c) { return c.words.size() == 3 ? "" : "expect tapped takes a path"; }

// Judges the latest release only, so it belongs right after the tap it checks; a later tap
// elsewhere makes it fail.
script_result expect_tapped_command(command_env& env, const script_command& c, engine::frame_host& host) {
    engine::game_object* o = env.resolve(c.words[2]);
    if (!o) return env.malformed("nothing at " + c.words[2]);
    if (engine::scene* s = env.rt.active_scene()) host.pointer().refresh(*s);
    const auto& r = host.pointer().last_release();
    // Tested first because before any release there is no pressed or over object to compare.
    if (r.count == 0) return env.fail("a tap on " + c.words[2], "no pointer released yet");
    // Press and release must both be on the object itself: a press that slides off before letting
    // go fails, as does one that lands on a child with its own handler.
    if (r.pressed != o || r.over != o || !r.acted)
        return env.fail("a tap that " + c.words[2] + " answered",
                        "pressed on " + path_of(r.pressed) + ", let go over " + path_of(r.over) + (r.acted ? ", answered" : ", not answered"));
    return script_result::finished;
}

}  // namespace app
