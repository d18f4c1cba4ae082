#pragma once
// The mouse cursor's image (application::set_cursor) drawn over everything, its hotspot on the
// pointer. Hidden while the cursor is locked, while no image is set (the system's arrow shows),
// and after a finger's press until the mouse presses again: a phone shows no cursor.
// Images: "cursor_arrow", "cursor_hand" (over objects), "cursor_point" (over controls); another
// name draws as the arrow.
#include "engine/screen_overlay.h"

namespace engine {

class application;
class input_state;

class cursor_overlay final : public screen_overlay {
public:
    cursor_overlay(const application& app, const input_state& input) : app_(app), input_(input) {}

    // True when an image of its own is drawn this frame (the window then hides the system's).
    bool drawn() const;

    void paint(int width, int height, std::vector<overlay_shape>& out) override;
    // Never takes a press; it only notes whether the mouse or a finger made it.
    bool pointer_down(int pointer, vec2 position, int width, int height) override;
    void pointer_move(int, vec2, int, int) override {}
    void pointer_up(int, vec2, int, int) override {}

private:
    const application& app_;
    const input_state& input_;
    bool mouse_last_ = true;
};

}  // namespace engine
