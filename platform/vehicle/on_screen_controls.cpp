/*
 * Lays out the driving controls for the chosen mode, tracks which pointer holds which one, and
 * writes the outcome to the touch state. A press is tested against the layout and recorded as a
 * hold, moves turn the held wheel or push the held stick, and a release drops the hold. Buttons
 * are worked out from the holds that remain, so two fingers on one button keep it down until both
 * lift. Presses, moves and painting each compute the layout from the size they are given, so
 * callers must pass the same size for touch areas and drawing to agree.
 */
#include "platform/vehicle/on_screen_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

namespace {

using rect = on_screen_controls::rect;
using control = on_screen_controls::control;

constexpr float pi = 3.14159265358979f;

// A rectangle without area marks a control the current mode does not have; has() relies on this.
bool empty(const rect& r) { return r.width <= 0 || r.height <= 0; }

engine::vec2 centre(const rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Degrees counter-clockwise from the right, as atan2 gives them with y up.
float direction(engine::vec2 from, engine::vec2 to) { return std::atan2(to.y - from.y, to.x - from.x) * 180 / pi; }

// Takes the width as the diameter, so the rectangle has to be square, as layout_for makes it for
// the wheel and stick. Comparing squares saves the square root.
bool in_disc(const rect& r, engine::vec2 p) {
    engine::vec2 c = centre(r);
    float dx = p.x - c.x, dy = p.y - c.y, radius = r.width / 2;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

bool on_screen_controls::layout::has(control c) const { return c != control::none && !empty(of(c)); }

const rect& on_screen_controls::layout::of(control c) const {
    // Static because of() returns a reference, which must outlive the call.
    static const rect nothing{};
    switch (c) {
        case control::gas: return gas;
        case control::brake: return brake;
        case control::left: return left;
        case control::right: return right;
        case control::wheel: return wheel;
        case control::stick: return stick;
        case control::none: break;
    }
    return nothing;
}

on_screen_controls::layout on_screen_controls::layout_for(driving_controls mode, int width, int height) {
    layout l;
    if (width <= 0 || height <= 0) return l;
    float w = static_cast<float>(width);
    // Sized from the shorter side, so turning the screen keeps the buttons the same size. At 1920
    // x 1080, s is 173, the margin m is 43, and the wheel or stick is 381 across.
    float s = std::round(static_cast<float>(std::min(width, height)) * 0.16f);  // a thumb's button
    float m = std::round(s * 0.25f);
    if (mode == driving_controls::joystick) {
        float d = std::round(s * 2.2f);
        l.stick = {m, m, d, d};
        return l;
    }
    // The pedals under the right thumb, gas outermost.
    l.gas = {w - m - s, m, s, s};
    // At 1920 wide, gas starts at 1704 and brake at 1488, which leaves one margin of 43 between
    // them.
    l.brake = {w - 2 * (m + s), m, s, s};
    if (mode == driving_controls::touch_buttons) {
        l.left = {m, m, s, s};
        l.right = {2 * m + s, m, s, s};
    } else if (mode == driving_controls::steering_wheel) {
        float d = std::round(s * 2.2f);
        l.wheel = {m, m, d, d};
    }
    return l;
}

on_screen_controls::on_screen_controls()
    : shown([] {
          // Hidden while the driver is out walking: the on-foot sticks take the screen.
          const vehicle_controller* v = vehicle_controller::active();
          return v && !v->driver_out;
      }), mode([] { return control_mode_switch::selected(); }) {}

on_screen_controls::control on_screen_controls::held_by(int pointer) const {
    auto it = holds_.find(pointer);
    return it == holds_.end() ? control::none : it->second.what;
}

// Call this after holds_ has changed: it looks for a remaining holder of the control rather than
// being told whether it is down.
void on_screen_controls::apply(control c) {
    bool down = std::any_of(holds_.begin(), holds_.end(), [c](const auto& h) { return h.second.what == c; });
    switch (c) {
        case control::gas: state->gas = down; break;
        case control::brake: state->brake = down; break;
        case control::left: state->left = down; break;
        case control::right: state->right = down; break;
        // Only the release is handled for the wheel and stick; their values while held come from
        // pointer_move.
        case control::wheel:
            // Let go, the wheel springs back to the centre as the player's thumb leaves it.
            if (!down) state->wheel_angle = 0;
            break;
        case control::stick:
            if (!down) state->joystick = {};
            break;
        case control::none: break;
    }
}

void on_screen_controls::let_go_all() {
    // The holds are moved out first, so that apply() finds no holder left, while the local copy
    // still says which controls to release.
    auto held = std::move(holds_);
    holds_.clear();
    for (auto& [pointer, h] : held) apply(h.what);
}

bool on_screen_controls::pointer_down(int pointer, engine::vec2 position, int width, int height) {
    if (!shown || !shown()) return false;
    layout l = layout_for(mode ? mode() : control_mode_switch::selected(), width, height);
    // The first control that contains the point takes the press, so a pointer holds one control at
    // a time.
    for (control c : {control::gas, control::brake, control::left, control::right, control::wheel, control::stick}) {
        if (!l.has(c)) continue;
        const rect& r = l.of(c);
        const bool round = c == control::wheel || c == control::stick;
        if (round ? !in_disc(r, position) : !r.contains(position)) continue;
        // Keeps the direction at which the wheel was grabbed, so that touching the rim does not
        // turn it; only movement from there counts.
        hold h{c, direction(centre(r), position)};
        holds_[pointer] = h;
        apply(c);
        // The stick, unlike the wheel, answers the touch position at once, without waiting for a
        // move.
        if (c == control::stick) pointer_move(pointer, position, width, height);
        return true;
    }
    return false;
}

void on_screen_controls::pointer_move(int pointer, engine::vec2 position, int width, int height) {
    auto it = holds_.find(pointer);
    if (it == holds_.end()) return;
    layout l = layout_for(mode ? mode() : control_mode_switch::selected(), width, height);
    if (it->second.what == control::stick) {
        // The mode can change during a hold, and the new layout may then have no stick to measure
        // from.
        if (!l.has(control::stick)) return;
        // The stick's rim is full input; beyond it the input stays at length 1.
        engine::vec2 c = centre(l.stick);
        float radius = l.stick.width / 2;
        engine::vec2 v{(position.x - c.x) / radius, (position.y - c.y) / radius};
        float length = std::sqrt(v.x * v.x + v.y * v.y);
        // Scaling both parts keeps the direction: a pointer at (1, 1) gives about (0.71, 0.71).
        if (length > 1) v = v * (1 / length);
        state->joystick = v;
        return;
    }
    if (it->second.what != control::wheel) return;
    if (!l.has(control::wheel)) return;
    engine::vec2 c = centre(l.wheel);
    engine::vec2 d{position.x - c.x, position.y - c.y};
    // Right at the hub the direction means nothing; wait for the pointer to leave it.
    if (d.x * d.x + d.y * d.y < 4) return;
    float now = direction(c, position);
    // Directions jump at 180 degrees, so the difference is wrapped below: from 170 to -170 it is
    // 340, which becomes -20, a small turn to the left.
    float turn = it->second.last_angle - now;  // clockwise, to the right, is positive
    while (turn > 180) turn -= 360;
    while (turn < -180) turn += 360;
    // Updated even when the wheel is at its lock, so turning back takes effect at once instead of
    // first undoing the extra travel.
    it->second.last_angle = now;
    float lock = state->wheel_lock > 0 ? state->wheel_lock : 0;
    state->wheel_angle = engine::clamp(state->wheel_angle + turn, -lock, lock);
}

void on_screen_controls::pointer_up(int pointer, engine::vec2, int, int) {
    auto it = holds_.find(pointer);
    if (it == holds_.end()) return;
    // Copied before the erase, which invalidates the iterator; the erase comes before apply() so
    // that this pointer no longer counts as a holder.
    control c = it->second.what;
    holds_.erase(it);
    apply(c);
}

// Besides drawing, this is where holds are dropped once the controls are hidden, so it has to keep
// being called while they are.
void on_screen_controls::paint(int width, int height, std::vector<engine::overlay_shape>& out) {
    using engine::overlay_shape;
    if (!shown || !shown()) {
        // The vehicle is gone: nothing may stay pressed for the next one.
        if (!holds_.empty()) let_go_all();
        return;
    }
    layout l = layout_for(mode ? mode() : control_mode_switch::selected(), width, height);
    auto held = [&](control c) {
        return std::any_of(holds_.begin(), holds_.end(), [c](const auto& h) { return h.second.what == c; });
    };
    // A rounded button with its icon in the upper part and its name small below it.
    auto button = [&](control c, engine::color base, const char* text, const char* icon) {
        // Buttons missing from this mode's layout are skipped here, so the calls below can name
        // all four.
        if (!l.has(c)) return;
        const rect& r = l.of(c);
        float a = held(c) ? 0.85f : 0.45f;
        out.push_back({overlay_shape::kind::box, r, {base.r, base.g, base.b, a}, {}, 16, "button"});
        float side = std::min(r.width, r.height) * 0.55f;
        rect mark{r.x + (r.width - side) / 2, r.y + r.height * 0.3f, side, side};
        out.push_back({overlay_shape::kind::box, mark, {1, 1, 1, 0.95f}, {}, 16, icon});
        rect name{r.x, r.y + r.height * 0.04f, r.width, r.height * 0.26f};
        out.push_back({overlay_shape::kind::label, name, {1, 1, 1, 0.95f}, text, std::max(10, engine::saturating_cast<int>(r.width * 0.16f))});
    };
    button(control::gas, {0.1f, 0.7f, 0.2f, 1}, "GAS", "icon_gas");
    button(control::brake, {0.8f, 0.15f, 0.1f, 1}, "BRAKE", "icon_brake");
    button(control::left, {0.2f, 0.3f, 0.8f, 1}, "LEFT", "arrow6");
    button(control::right, {0.2f, 0.3f, 0.8f, 1}, "RIGHT", "arrow2");
    if (l.has(control::stick)) {
        const rect& r = l.stick;
        float a = held(control::stick) ? 0.85f : 0.5f;
        out.push_back({overlay_shape::kind::disc, r, {0.15f, 0.15f, 0.15f, a * 0.8f}, {}, 16});
        engine::vec2 c = centre(r);
        // At full input the knob's outer edge reaches 0.3 + 0.21 = 0.51 of the width from the
        // centre, just past the rim at 0.5.
        float knob = r.width * 0.42f, reach = r.width * 0.3f;
        engine::vec2 p{c.x + state->joystick.x * reach, c.y + state->joystick.y * reach};
        out.push_back({overlay_shape::kind::disc, {p.x - knob / 2, p.y - knob / 2, knob, knob}, {0.9f, 0.9f, 0.9f, a}, {}, 16});
    }
    if (l.has(control::wheel)) {
        const rect& r = l.wheel;
        float a = held(control::wheel) ? 0.85f : 0.5f;
        // A steering wheel, not a stick: a light rim round a dark middle, a hub and three spokes
        // (left, right, down) that turn with it, and the top of the rim marked.
        engine::vec2 c = centre(r);
        auto disc_at = [&](engine::vec2 p, float d, engine::color tint) {
            out.push_back({overlay_shape::kind::disc, {p.x - d / 2, p.y - d / 2, d, d}, tint, {}, 16});
        };
        const engine::color rim{0.75f, 0.75f, 0.78f, a};
        disc_at(c, r.width, rim);
        // The dark disc covers the middle 0.76 of the width and leaves a ring 0.12 wide showing as
        // the rim.
        disc_at(c, r.width * 0.76f, {0.1f, 0.1f, 0.12f, a * 0.6f});
        for (float spoke : {0.0f, 180.0f, 270.0f}) {
            // Angles here run counter-clockwise but wheel_angle is positive clockwise, so it is
            // subtracted: at 90 the right-hand spoke points straight down.
            const float rad = (spoke - state->wheel_angle) * pi / 180;
            // Each spoke is three discs 0.1 wide set 0.08 apart, so they overlap into a bar from
            // the hub almost to the rim.
            for (float along : {0.16f, 0.24f, 0.32f}) {
                engine::vec2 p{c.x + std::cos(rad) * r.width * along, c.y + std::sin(rad) * r.width * along};
                disc_at(p, r.width * 0.1f, rim);
            }
        }
        disc_at(c, r.width * 0.26f, rim);
        // The mark starts at the top, 90 degrees, and turns with the spokes. At 0.44 of the width
        // it sits in the middle of the rim, and its size of 0.12 fills the rim's thickness.
        float rad = (90 - state->wheel_angle) * pi / 180;
        float reach = r.width * 0.44f, dot = r.width * 0.12f;
        disc_at({c.x + std::cos(rad) * reach, c.y + std::sin(rad) * reach}, dot, {1, 0.8f, 0.1f, 0.95f});
    }
}

}  // namespace platform
