/*
 * Lays out UI rectangles and turns pointer input and value changes into calls on scene objects.
 * While a scene loads, the ui_event codec defers each call, then binds it to a component and an
 * op_info once the objects exist; fire runs the bound calls without looking up names, followed by
 * the listeners. Rectangles are computed on demand up the parent chain, as far as a canvas or a
 * parent without a rect_transform. Toggles, sliders and input fields store their new value before
 * firing their own event, so handlers see it.
 */
#include "engine/ui.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace engine {

void ui_event::fire(const op_arg& value) const {
    for (auto& c : calls) {
        if (c.activate) {
            // A dynamic call forwards the control's value; others use the argument fixed in the
            // scene. Showing or hiding an object needs a bool, and any other kind is passed over.
            const op_arg& a = c.dynamic ? value : c.arg;
            if (auto* on = std::get_if<bool>(&a)) c.activate->set_active(*on);
            continue;
        }
        // Calls that could not be bound lack a target or op and are skipped, as are components
        // about to be destroyed.
        if (!c.target || !c.op || c.target->destroy_pending()) continue;
        c.op->call(*c.target, c.dynamic ? value : c.arg);
    }
    for (auto& l : listeners) l(value);
}

bool ui_event::wires(std::string_view op) const {
    for (auto& c : calls)
        if ((c.op && c.op->name == op) || (c.activate && op == "SetActive")) return true;
    return false;
}

namespace {

// Converts a JSON argument to what the operation takes; object references resolve in ctx.
bool read_arg(const json& j, arg_kind kind, op_arg& out, load_context& ctx) {
    switch (kind) {
        case arg_kind::none: return false;
        case arg_kind::integer:
            if (!j.is_number_integer()) return false;
            out = j.get<int>();
            return true;
        case arg_kind::number:
            if (!j.is_number()) return false;
            out = j.get<float>();
            return true;
        case arg_kind::boolean:
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
        case arg_kind::text:
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
        case arg_kind::object: {
            if (j.is_null()) {
                out = static_cast<game_object*>(nullptr);
                return true;
            }
            if (!j.is_string()) return false;
            game_object* o = ctx.resolve(j.get<std::string>());
            if (!o) {
                ctx.error("argument refers to \"" + j.get<std::string>() + "\", which is not in the scene");
                // True although nothing was found: the error is already reported, and false would
                // add a second one about the wrong kind.
                return true;
            }
            out = o;
            return true;
        }
    }
    return false;
}

}  // namespace

void field_codec<ui_event>::read(const json& j, ui_event& out, load_context& ctx) {
    out.calls.clear();
    if (!j.is_array()) return ctx.error("expected a list of {\"target\", \"op\", \"arg\"} calls");
    // Sized once, because the fixups below keep pointers into this list.
    out.calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& call = j[i];
        if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("op") ||
            !call["op"].is_string()) {
            ctx.error("call " + std::to_string(i) + " needs a \"target\" path and an \"op\" name");
            continue;
        }
        for (auto it = call.begin(); it != call.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg" && it.key() != "component")
                ctx.error("call " + std::to_string(i) + " has an unknown key \"" + it.key() + "\"");
        bound_call* slot = &out.calls[i];
        // The call is captured by copy, since the JSON need not exist any more when this runs.
        ctx.defer([slot, call](load_context& c) {
            std::string path = call["target"].get<std::string>();
            std::string op = call["op"].get<std::string>();
            game_object* target = c.resolve(path);
            if (!target) return c.error("calls " + op + " on \"" + path + "\", which is not in the scene");
            // SetActive acts on the object itself and needs no registered operation, unless a
            // component is named.
            if (op == "SetActive" && !call.contains("component")) {
                slot->activate = target;
                if (!call.contains("arg")) slot->dynamic = true;
                else if (call["arg"].is_boolean()) slot->arg = call["arg"].get<bool>();
                else c.error("SetActive takes true or false");
                return;
            }
            std::string wanted = call.contains("component") && call["component"].is_string() ? call["component"].get<std::string>() : "";
            // The first component offering the operation wins, in the order of components();
            // "component" narrows the search to an exact type name.
            for (auto& comp : target->components()) {
                const component_type* t = comp->type();
                if (!t || (!wanted.empty() && t->name != wanted)) continue;
                if (const op_info* info = t->find_op(op)) {
                    slot->target = comp.get();
                    slot->op = info;
                    break;
                }
            }
            if (!slot->op) return c.error("calls " + op + " on \"" + path + "\", which has no component offering it");
            if (call.contains("arg")) {
                if (!read_arg(call["arg"], slot->op->arg, slot->arg, c))
                    c.error("the argument of " + op + " is of the wrong kind");
            } else if (slot->op->arg == arg_kind::boolean || slot->op->arg == arg_kind::number ||
                       slot->op->arg == arg_kind::text) {
                // With no argument in the scene, the control's own value is passed on. Integer and
                // object operations have no such fallback and need an argument.
                slot->dynamic = true;
            } else if (slot->op->arg != arg_kind::none) {
                c.error(op + " needs an argument");
            }
        });
    }
}

rect_transform::rect rect_transform::parent_rect() const {
    game_object* p = object().parent();
    if (p) {
        if (auto* pr = p->get_component<rect_transform>(); pr && !p->get_component<canvas>()) return pr->local_rect();
    }
    // The canvas's own units: the screen over the UI scale (screen_rect scales back).
    const application& a = runtime::current().app();
    // At a UI scale of 2, a screen 1920 pixels wide is 960 units.
    const float k = a.ui_scale();
    return {0, 0, static_cast<float>(a.screen_width()) / k, static_cast<float>(a.screen_height()) / k};
}

rect_transform::rect rect_transform::local_rect() const {
    rect pr = parent_rect();
    float ax0 = pr.x + pr.width * anchor_min.x, ax1 = pr.x + pr.width * anchor_max.x;
    float ay0 = pr.y + pr.height * anchor_min.y, ay1 = pr.y + pr.height * anchor_max.y;
    // size_delta is added to the span between the anchors. In a parent 200 wide at x 0, with pivot
    // 0.5 and no anchored offset, anchors 0 and 1 with a delta of -20 give width 180 and x 10;
    // both anchors at 0.5 with a delta of 50 give width 50 and x 75.
    float w = (ax1 - ax0) + size_delta.x;
    float h = (ay1 - ay0) + size_delta.y;
    // The pivot sits at the anchors' reference point plus the anchored position.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchored_position.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchored_position.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

rect_transform::rect rect_transform::screen_rect() const {
    rect r = local_rect();
    // Apply this object's scale about its pivot, then each ancestor's about theirs.
    vec3 s = object().local_scale();
    // For example, x 0, width 100, pivot 0.5 and scale 2 put the pivot at 50, so x becomes -50 and
    // the width 200.
    float px = r.x + r.width * pivot.x, py = r.y + r.height * pivot.y;
    r = {px + (r.x - px) * s.x, py + (r.y - py) * s.y, r.width * s.x, r.height * s.y};
    for (game_object* p = object().parent(); p; p = p->parent()) {
        auto* pr = p->get_component<rect_transform>();
        // Stops where parent_rect stops, so the scales applied cover the same ancestors as the
        // layout.
        if (!pr || p->get_component<canvas>()) break;
        rect prr = pr->local_rect();
        float ppx = prr.x + prr.width * pr->pivot.x, ppy = prr.y + prr.height * pr->pivot.y;
        vec3 ps = p->local_scale();
        r = {ppx + (r.x - ppx) * ps.x, ppy + (r.y - ppy) * ps.y, r.width * ps.x, r.height * ps.y};
    }
    const float k = runtime::current().app().ui_scale();
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

bool rect_transform::screen_point_to_local_point(vec2 screen, vec2& local) const {
    rect unscaled = local_rect();
    rect scaled = screen_rect();
    // A rectangle without area cannot be mapped back; local is left as it was.
    if (unscaled.width == 0 || unscaled.height == 0 || scaled.width == 0 || scaled.height == 0) return false;
    float sx = scaled.width / unscaled.width, sy = scaled.height / unscaled.height;
    float pivot_x = scaled.x + scaled.width * pivot.x, pivot_y = scaled.y + scaled.height * pivot.y;
    // Measured from the pivot in unscaled units: if the width grew from 100 to 200 and the pivot
    // is at 300, a screen x of 340 gives 20.
    local = {(screen.x - pivot_x) / sx, (screen.y - pivot_y) / sy};
    return true;
}

bool ui_button::click() {
    if (!interactable || !is_active_and_enabled()) return false;
    on_click.fire();
    return true;
}

void ui_hover_events::on_pointer_enter(const pointer_event&) {
    if (is_active_and_enabled()) on_enter.fire();
}

void ui_hover_events::on_pointer_exit(const pointer_event&) {
    if (is_active_and_enabled()) on_exit.fire();
}

bool ui_press_events::usable() const {
    if (!is_active_and_enabled()) return false;
    const ui_button* b = object().get_component<ui_button>();
    return !b || b->interactable;
}

void ui_press_events::on_pointer_down(const pointer_event&) {
    if (!usable()) return;
    held_ = true;
    on_down.fire();
}

void ui_press_events::on_pointer_up(const pointer_event&) {
    // Tests held_ rather than usable(), so a press that began gets its release even if the control
    // was disabled meanwhile, and a release without a press does nothing.
    if (!held_) return;
    held_ = false;
    on_up.fire();
}

void ui_toggle::set_is_on(bool on) {
    if (is_on == on) return;
    if (!on && group && !group->allow_switch_off && !group->switching()) return;  // the choice keeps one
    // The others go off before this one is marked on: with A on, turning B on fires A's false and
    // then B's true.
    if (on && group) group->turned_on(*this);
    is_on = on;
    on_value_changed.fire(on);
}

void ui_toggle::on_destroy() {
    // The group holds plain pointers, so a destroyed toggle has to leave its list.
    if (group) std::erase(group->toggles, this);
    group = nullptr;
}

void ui_toggle_group::on_created() {
    // Null entries would be dereferenced by the loop below.
    std::erase(toggles, nullptr);
    for (ui_toggle* t : toggles) t->group = this;
}

void ui_toggle_group::on_destroy() {
    for (ui_toggle* t : toggles)
        if (t->group == this) t->group = nullptr;
    toggles.clear();
}

void ui_toggle_group::turned_on(ui_toggle& on) {
    // Lets the others switch off even where the group forbids a user to leave nothing chosen.
    switching_ = true;
    for (ui_toggle* t : toggles)
        if (t != &on) t->set_is_on(false);
    switching_ = false;
}

void ui_slider::set_value(float v) {
    float lo = std::fmin(min_value, max_value), hi = std::fmax(min_value, max_value);
    if (std::isnan(v)) return;
    v = clamp(v, lo, hi);
    if (whole_numbers) v = std::round(v);
    // Compared after clamping and rounding: in a 0 to 10 range of whole numbers, 7.6 and then 8.2
    // both become 8 and fire once.
    if (v == value) return;
    value = v;
    on_value_changed.fire(v);
}

float ui_slider::normalized_value() const {
    // Equal limits would divide by zero. Swapped limits work too: from 10 to 0, a value of 2.5
    // gives 0.75.
    return max_value == min_value ? 0.0f : clamp01((value - min_value) / (max_value - min_value));
}

void ui_input_field::set_text(std::string t) {
    // Setting the same text fires nothing, so a handler can write it back without starting a loop.
    if (t == text) return;
    text = std::move(t);
    on_value_changed.fire(text);
}

}  // namespace engine
