/*
 * Draws the chosen cursor image as a text glyph with a shadow at the pointer. Each press records
 * whether the mouse made it, and drawn combines that with the application's cursor state, so paint
 * and outside callers get the same answer.
 */
#include "engine/cursor_overlay.h"

#include "engine/application.h"
#include "engine/input_state.h"

namespace engine {

bool cursor_overlay::drawn() const { return mouse_last_ && !app_.cursor_locked() && !app_.cursor_image().empty(); }

bool cursor_overlay::pointer_down(int pointer, vec2, int, int) {
    // Negative pointer numbers are the mouse, the others are fingers.
    mouse_last_ = pointer < 0;
    return false;
}

void cursor_overlay::paint(int, int, std::vector<overlay_shape>& out) {
    if (!drawn()) return;
    const std::string& image = app_.cursor_image();
    const char* glyph = image == "cursor_hand" ? "\u261D" : image == "cursor_point" ? "\u261B" : "\u2196";
    const color tint = image == "cursor_hand" ? color{1, 0.85f, 0.3f, 1} : image == "cursor_point" ? color{0.6f, 0.9f, 1, 1}
                                                                                                    : color{1, 1, 1, 1};
    // The image's top left corner, less its hotspot, sits on the pointer (y up on screen).
    const float size = 36;
    vec2 p = input_.pointer_position();
    // With the pointer at (100, 200) and a hotspot of (4, 2), the area starts at (96, 166) and its
    // top is at 202, so the hotspot lands on the pointer.
    rect_transform::rect area{p.x - app_.cursor_hotspot_x(), p.y + app_.cursor_hotspot_y() - size, size, size};
    overlay_shape shadow{overlay_shape::kind::label, {area.x + 2, area.y - 2, size, size}, {0, 0, 0, 0.7f}, glyph, 30};
    overlay_shape shape{overlay_shape::kind::label, area, tint, glyph, 30};
    out.push_back(shadow);
    out.push_back(shape);
}

}  // namespace engine
