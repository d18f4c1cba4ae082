/*
 * Turns raw pointer and key input into calls on UI controls. A press finds the topmost graphic
 * under the point, climbs to the control that owns it and remembers that control, so later drags
 * and the release go to it wherever the pointer has moved. Hover is kept per pointer, while typing
 * focus is one field shared by all of them. The stored object pointers own nothing, so each input
 * call begins with refresh, which drops the dead ones before they are followed.
 */
#include "engine/ui_pointer.h"

#include <set>

#include "engine/game_object.h"
#include "engine/render_list.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace engine {

namespace {

// Finds the first enabled T that is not waiting to be destroyed. T can also be an interface such
// as pointer_handler. Whether the object itself is active is not looked at here.
template <class T>
T* live_component(const game_object& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroy_pending() && c->enabled()) return t;
    return nullptr;
}

bool is_control(const game_object& o) {
    return live_component<ui_button>(o) || live_component<ui_toggle>(o) || live_component<ui_slider>(o) ||
           live_component<ui_input_field>(o) || live_component<pointer_handler>(o);
}

template <class F>
void each_handler(game_object* o, F&& f) {
    if (!o) return;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<pointer_handler*>(c.get()); h && !c->destroy_pending() && c->enabled()) f(*h);
}

}  // namespace

game_object* ui_pointer_router::hit(const scene& s, vec2 position) {
    auto order = ui_paint_order(s);
    // An invisible graphic (a drag area, a touch band) takes the pointer only where what is drawn
    // beneath it is no control: a button drawn under a clear area painted after it still gets
    // its taps, while a drawn panel (a modal's backdrop) keeps the area's pointer for it.
    game_object* clear = nullptr;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        game_object& o = **it;
        if (!live_component<ui_image>(o) && !live_component<ui_text>(o)) continue;
        if (!ui_graphic_shown(o)) continue;
        if (!o.get_component<rect_transform>()->screen_rect().contains(position)) continue;
        if (!ui_graphic_drawn(o)) {
            if (!clear) clear = &o;
            continue;
        }
        if (!clear) return &o;
        // Say a clear drag area covers a button: the button's image leads to a control other than
        // the area's, so the image wins. A plain backdrop leads to no control, and a label inside
        // the area's own control leads to the same one, so both leave the pointer to the area.
        game_object* control = handler_of(&o);
        return control && control != handler_of(clear) ? &o : clear;
    }
    return clear;
}

// Climbs from the graphic to the nearest object that is a control, so a tap on a button's label
// reaches the button. Null when there is none up to the root.
game_object* ui_pointer_router::handler_of(game_object* hit) {
    for (game_object* o = hit; o; o = o->parent())
        if (is_control(*o)) return o;
    return nullptr;
}

void ui_pointer_router::refresh(const scene& s) {
    if (&s != scene_) {
        // Pointers into another scene mean nothing here, so they are dropped without exit or
        // end-edit events. The release count alone survives.
        scene_ = &s;
        pointers_.clear();
        focused_ = nullptr;
        last_release_ = {.count = last_release_.count};
        return;
    }
    std::set<const game_object*> live, present;
    s.each_object([&](game_object& o) {
        if (o.destroy_pending()) return;
        present.insert(&o);
        if (o.active_in_hierarchy()) live.insert(&o);
    });
    // Looks the address up without following it, since the object may be gone already. An inactive
    // object counts as lost too: a press held on a control that gets hidden is forgotten, and its
    // release reaches no control.
    auto keep = [&](game_object*& o) {
        if (o && !live.contains(o)) o = nullptr;
    };
    for (auto& [id, p] : pointers_) {
        keep(p.hovered);
        keep(p.pressed);
    }
    keep(focused_);
    // A control that hid itself (a panel's close button) was still the one tapped.
    for (game_object** o : {&last_release_.pressed, &last_release_.over})
        if (*o && !present.contains(*o)) *o = nullptr;
    if (focused_ && !live_component<ui_input_field>(*focused_)) focused_ = nullptr;
}

void ui_pointer_router::set_hover(scene&, pointer_state& p, game_object* now, const pointer_event& e) {
    if (now == p.hovered) return;
    each_handler(p.hovered, [&](pointer_handler& h) { h.on_pointer_exit(e); });
    p.hovered = now;
    each_handler(p.hovered, [&](pointer_handler& h) { h.on_pointer_enter(e); });
}

void ui_pointer_router::drag_slider(game_object& o, vec2 position) {
    auto* slider = live_component<ui_slider>(o);
    auto* rect = o.get_component<rect_transform>();
    if (!slider || !slider->interactable || !rect) return;
    auto r = rect->screen_rect();
    if (r.width <= 0) return;
    // With a rectangle from x 100, 200 wide, a pointer at 150 gives 0.25, which on a slider from 0
    // to 10 is 2.5. Past either end the clamp holds the slider at its limit.
    float t = clamp01((position.x - r.x) / r.width);
    slider->set_value(slider->min_value + t * (slider->max_value - slider->min_value));
}

void ui_pointer_router::focus(scene&, game_object* field) {
    if (field == focused_) return;
    if (focused_)
        if (auto* f = live_component<ui_input_field>(*focused_)) f->on_end_edit.fire(f->text);
    focused_ = field;
}

void ui_pointer_router::press(scene& s, int pointer, vec2 position) {
    refresh(s);
    pointer_state& p = pointers_[pointer];
    pointer_event e{pointer, position, {}, position};
    game_object* target = handler_of(hit(s, position));
    set_hover(s, p, target, e);
    p.down = true;
    p.pressed = target;
    p.press_position = p.last = position;
    auto* field = target ? live_component<ui_input_field>(*target) : nullptr;
    // A press anywhere but on an interactable field, empty space included, ends the current edit.
    // Pressing the focused field again changes nothing.
    focus(s, field && field->interactable ? target : nullptr);
    if (!target) return;
    each_handler(target, [&](pointer_handler& h) { h.on_pointer_down(e); });
    drag_slider(*target, position);
}

void ui_pointer_router::move(scene& s, int pointer, vec2 position) {
    refresh(s);
    pointer_state& p = pointers_[pointer];
    pointer_event e{pointer, position, position - p.last, p.press_position};
    p.last = position;
    // A finger hovers only while it touches.
    if (pointer == mouse || p.down) set_hover(s, p, handler_of(hit(s, position)), e);
    // Drags stay with the control that was pressed, even when the pointer is now over another one.
    if (!p.down || !p.pressed) return;
    each_handler(p.pressed, [&](pointer_handler& h) { h.on_drag(e); });
    drag_slider(*p.pressed, position);
}

void ui_pointer_router::release(scene& s, int pointer, vec2 position) {
    refresh(s);
    pointer_state& p = pointers_[pointer];
    pointer_event e{pointer, position, position - p.last, p.press_position};
    p.last = position;
    // Taken aside and cleared before the handlers run, so is_pressed no longer counts this pointer
    // while they react.
    game_object* pressed = p.pressed;
    p.down = false;
    p.pressed = nullptr;
    game_object* over = handler_of(hit(s, position));
    last_release_ = {pointer, pressed, over, false, last_release_.count + 1};
    if (pressed) {
        bool handled = false;
        each_handler(pressed, [&](pointer_handler& h) {
            h.on_pointer_up(e);
            handled = true;
        });
        // A raw handler answers by hearing the release; a control by doing what it does.
        auto* slider = live_component<ui_slider>(*pressed);
        auto* field = live_component<ui_input_field>(*pressed);
        // A button with a press handler beside it is not raw: hearing the release does not count
        // as its answer, the click decides.
        const bool raw = !live_component<ui_button>(*pressed) && !live_component<ui_toggle>(*pressed) && !slider && !field;
        bool acted = (raw && handled) || (slider && slider->interactable) || (field && focused_ == pressed);
        if (over == pressed) {
            each_handler(pressed, [&](pointer_handler& h) { h.on_pointer_click(e); });
            // click() stands first in the test so that it runs even when acted is already true.
            if (auto* b = live_component<ui_button>(*pressed)) acted = b->click() || acted;
            if (auto* t = live_component<ui_toggle>(*pressed); t && t->interactable && t->is_active_and_enabled()) {
                t->set_is_on(!t->is_on);
                acted = true;
            }
        }
        last_release_.acted = acted;
    }
    // The click may have switched panels; what is under the pointer now is looked up afresh.
    refresh(s);
    if (pointer == mouse) set_hover(s, p, handler_of(hit(s, position)), e);
    else {
        set_hover(s, p, nullptr, e);
        pointers_.erase(pointer);
    }
}

void ui_pointer_router::leave(scene& s, int pointer) {
    refresh(s);
    auto it = pointers_.find(pointer);
    if (it == pointers_.end()) return;
    pointer_event e{pointer, it->second.last, {}, it->second.press_position};
    set_hover(s, it->second, nullptr, e);
}

void ui_pointer_router::text_input(scene& s, std::string_view utf8) {
    refresh(s);
    ui_input_field* f = focused_field();
    if (!f || !f->interactable) return;
    f->set_text(f->text + std::string(utf8));
}

void ui_pointer_router::edit_key(scene& s, std::string_view key) {
    refresh(s);
    ui_input_field* f = focused_field();
    if (!f) return;
    if (key == "backspace") {
        if (!f->interactable || f->text.empty()) return;
        std::string t = f->text;
        // Drop one whole UTF-8 character, not one byte of it.
        std::size_t cut = t.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
        // For the bytes 61 C3 A9 (an a, then an accented e) cut goes from 2 to 1, and erasing from
        // there leaves the a.
        t.erase(cut);
        f->set_text(std::move(t));
    } else if (key == "return" || key == "enter" || key == "escape") {
        // Escape ends the edit just as return does: the typed text stays and on_end_edit fires.
        focus(s, nullptr);
    }
}

// Sliding off a held control makes this false and sliding back makes it true again, since pressed
// is kept while hovered changes.
bool ui_pointer_router::is_pressed(const game_object* o) const {
    for (auto& [id, p] : pointers_)
        if (p.down && p.pressed == o && p.hovered == o) return true;
    return false;
}

bool ui_pointer_router::is_hovered(const game_object* o) const {
    for (auto& [id, p] : pointers_)
        if (p.hovered == o) return true;
    return false;
}

ui_input_field* ui_pointer_router::focused_field() const {
    return focused_ ? live_component<ui_input_field>(*focused_) : nullptr;
}

}  // namespace engine
