#pragma once
// UI control models. Drawing and pointer routing belong to a window backend; the runner and the
// game act on these models directly.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/type_registry.h"
#include "engine/ui_pointer.h"

namespace engine {

struct op_info;

// One operation wired to a control in scene data, with its argument.
struct bound_call {
    component* target = nullptr;
    const op_info* op = nullptr;
    op_arg arg;
    bool dynamic = false;  // passes the control's own value (a toggle's state, a slider's value)
    // "SetActive" wired to an object shows or hides it; it needs no component.
    game_object* activate = nullptr;
};

class ui_event {
public:
    std::vector<bound_call> calls;
    // Listeners added by code, called after the wired operations.
    std::vector<std::function<void(const op_arg&)>> listeners;

    void fire(const op_arg& value = {}) const;
    bool wires(std::string_view op) const;
};

template <>
struct field_codec<ui_event> {
    static void read(const json& j, ui_event& out, load_context& ctx);
};

// Rectangle of a control inside its parent rectangle (the canvas is the screen).
class rect_transform final : public component {
public:
    vec2 anchor_min{0.5f, 0.5f};
    vec2 anchor_max{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 size_delta{100, 100};
    vec2 anchored_position{};

    struct rect {
        float x = 0, y = 0, width = 0, height = 0;  // left and bottom edge, screen pixels, y up
        bool contains(vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    };
    // The rectangle before this object's scale, in its parent's space (pixels for a canvas child).
    rect local_rect() const;
    // Screen rectangle, with every scale of the chain applied about each pivot.
    rect screen_rect() const;
    // The screen point in this rectangle's own space: origin at the pivot, unscaled units.
    // Returns false when a zero scale makes the point undefined.
    bool screen_point_to_local_point(vec2 screen, vec2& local) const;

private:
    rect parent_rect() const;
};

// The root of a UI: its rectangle is the whole screen.
class canvas final : public component {
public:
    int sort_order = 0;
};

class ui_text final : public component {
public:
    std::string text;
    color tint{0.2f, 0.2f, 0.2f, 1};
    int font_size = 14;
};

class ui_image final : public component {
public:
    color tint{1, 1, 1, 1};
    float fill_amount = 1;
    std::string sprite;
    void set_fill_amount(float f) { fill_amount = clamp01(f); }
};

class ui_button final : public component {
public:
    bool interactable = true;
    ui_event on_click;
    // A click as the player makes it: ignored when not interactable or not active.
    bool click();
};

// Operations on a control's press and release, for controls that act while held (a horn). Put
// beside a Button for its pressed look; ignored while that button is not interactable.
class ui_press_events final : public component, public pointer_handler {
public:
    ui_event on_down;
    ui_event on_up;
    void on_pointer_down(const pointer_event& e) override;
    void on_pointer_up(const pointer_event& e) override;

private:
    bool usable() const;
    bool held_ = false;  // an up only follows a down it saw
};

class ui_toggle_group;
// Operations on the pointer entering and leaving a control (a cursor that changes over buttons).
class ui_hover_events final : public component, public pointer_handler {
public:
    ui_event on_enter;
    ui_event on_exit;
    void on_pointer_enter(const pointer_event&) override;
    void on_pointer_exit(const pointer_event&) override;
};

class ui_toggle final : public component {
public:
    bool is_on = false;
    bool interactable = true;
    ui_event on_value_changed;
    // Set by the group that lists this toggle; lives as long as the group's object.
    ui_toggle_group* group = nullptr;
    // Changing the state fires on_value_changed; setting the state it has changes nothing. In a
    // group, turning on turns the others off first, and the one that is on cannot be turned off
    // unless the group allows none.
    void set_is_on(bool on);
    void on_destroy() override;
};

// Toggles of which at most one is on (a choice of modes): the group lists them, so their own
// objects need no change.
class ui_toggle_group final : public component {
public:
    std::vector<ui_toggle*> toggles;
    bool allow_switch_off = false;

    void on_created() override;
    void on_destroy() override;
    // Turns every other listed toggle off; called by a toggle turning on.
    void turned_on(ui_toggle& on);
    bool switching() const { return switching_; }

private:
    bool switching_ = false;
};

class ui_slider final : public component {
public:
    float value = 0;
    float min_value = 0;
    float max_value = 1;
    bool whole_numbers = false;
    bool interactable = true;
    ui_event on_value_changed;
    // Clamps into min..max (rounded with whole_numbers); fires on_value_changed when the value moves.
    void set_value(float v);
    float normalized_value() const;
};

class ui_input_field final : public component {
public:
    std::string text;
    bool interactable = true;
    ui_event on_value_changed;
    ui_event on_end_edit;
    void set_text(std::string t);
};

}  // namespace engine
