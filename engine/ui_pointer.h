#pragma once
// Pointer events on UI rectangles: a window backend feeds presses, moves and releases (mouse and
// fingers alike) and the router sends each to the topmost control drawn under it, as the player's
// finger would: buttons click, toggles toggle, sliders follow a drag, input fields take typing.
// A clear graphic (a drag area) never takes a pointer from a control drawn beneath it.
// Components with a pointer_handler base get the raw events (touch sticks, drag areas, cursors).
#include <cstdint>
#include <map>
#include <string_view>

#include "engine/math.h"

namespace engine {

class scene;
class game_object;
class ui_input_field;

struct pointer_event {
    int pointer_id = -1;   // -1 the mouse, else the finger
    vec2 position{};       // screen pixels, y up
    vec2 delta{};          // since the previous event of this pointer
    vec2 press_position{};
};

class pointer_handler {
public:
    virtual ~pointer_handler() = default;
    virtual void on_pointer_down(const pointer_event&) {}
    virtual void on_pointer_up(const pointer_event&) {}
    virtual void on_drag(const pointer_event&) {}
    virtual void on_pointer_enter(const pointer_event&) {}
    virtual void on_pointer_exit(const pointer_event&) {}
    virtual void on_pointer_click(const pointer_event&) {}
};

class ui_pointer_router {
public:
    static constexpr int mouse = -1;

    void press(scene& s, int pointer, vec2 position);
    void move(scene& s, int pointer, vec2 position);
    void release(scene& s, int pointer, vec2 position);
    // The mouse left the window: hover ends, a held press stays until released.
    void leave(scene& s, int pointer);

    // Typing into the focused input field; keys "backspace", "return", "enter", "escape" edit or end it.
    void text_input(scene& s, std::string_view utf8);
    void edit_key(scene& s, std::string_view key);

    // The topmost UI graphic (image or text) under a point, and the object that handles it. A
    // clear graphic (no opacity, no characters) counts only where the first drawn one beneath it
    // belongs to no other control.
    static game_object* hit(const scene& s, vec2 position);
    static game_object* handler_of(game_object* hit);

    // Forgets objects that left the scene (destroyed, or the scene was switched); call once a
    // frame before asking the questions below.
    void refresh(const scene& s);
    // For drawing: held down by a pointer that is still over it; under a pointer; taking typing.
    bool is_pressed(const game_object* o) const;
    bool is_hovered(const game_object* o) const;
    ui_input_field* focused_field() const;

    // What the last release of a pointer did: the control it was pressed on, the one under it at
    // the release, and whether the control answered (a button clicked, a toggle toggled, a slider
    // moved, a field focused, a raw handler told). For checking that taps land where they are
    // aimed; refresh forgets objects that left the scene.
    struct release_report {
        int pointer = mouse;
        game_object* pressed = nullptr;
        game_object* over = nullptr;
        bool acted = false;
        std::uint64_t count = 0;  // releases so far in this run, this one included
    };
    const release_report& last_release() const { return last_release_; }

private:
    struct pointer_state {
        game_object* hovered = nullptr;
        game_object* pressed = nullptr;
        bool down = false;
        vec2 last{}, press_position{};
    };
    void set_hover(scene& s, pointer_state& p, game_object* now, const pointer_event& e);
    void drag_slider(game_object& o, vec2 position);
    void focus(scene& s, game_object* field);

    const scene* scene_ = nullptr;
    std::map<int, pointer_state> pointers_;
    game_object* focused_ = nullptr;
    release_report last_release_;
};

}  // namespace engine
