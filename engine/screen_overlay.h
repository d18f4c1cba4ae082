#pragma once
// Layers the window puts over the game and its UI (the ad network's screens, the on-screen driving
// controls). Each describes itself as plain shapes in screen pixels (y up) and sees pointer
// presses before the UI does, so the layers stay free of any backend and run in tests headless.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"

namespace engine {

struct overlay_shape {
    enum class kind { box, disc, label };
    kind what = kind::box;
    rect_transform::rect area{};
    color tint{1, 1, 1, 1};
    std::string text;  // label only, centred in the area
    int text_size = 16;
    std::string sprite;  // box only: a named UI sprite (a rounded button, an icon) in place of a plain box
};

class screen_overlay {
public:
    virtual ~screen_overlay() = default;
    // This frame's shapes for a screen of the given size, the lowest first.
    virtual void paint(int width, int height, std::vector<overlay_shape>& out) = 0;
    // True when the layer takes the press: it then gets that pointer's moves and release, and the
    // UI never sees them.
    virtual bool pointer_down(int pointer, vec2 position, int width, int height) = 0;
    virtual void pointer_move(int pointer, vec2 position, int width, int height) = 0;
    virtual void pointer_up(int pointer, vec2 position, int width, int height) = 0;
    // True while the layer takes every pointer event (a full-screen ad): no hover reaches the UI.
    virtual bool blocks_pointer() const { return false; }
};

// Bottom first; the topmost gets a press first.
using screen_overlays = std::vector<screen_overlay*>;

}  // namespace engine
