#pragma once
// The ad network as the window shows it: a banner on screen is a strip across the top ("AD" and
// its unit id); an interstitial or rewarded video covers the whole screen with its countdown and a
// close control, and while it is up every pointer event is its own. Reads the current SDK each
// frame; a press on the close control closes the ad through the SDK at once.
#include "engine/screen_overlay.h"

namespace platform {

class ad_overlay final : public engine::screen_overlay {
public:
    using rect = engine::rect_transform::rect;
    // Where the pieces go on a screen of this size.
    static rect banner_strip(int width, int height);
    static rect close_control(int width, int height);

    void paint(int width, int height, std::vector<engine::overlay_shape>& out) override;
    bool pointer_down(int pointer, engine::vec2 position, int width, int height) override;
    void pointer_move(int, engine::vec2, int, int) override {}
    void pointer_up(int pointer, engine::vec2 position, int width, int height) override;
    bool blocks_pointer() const override;

private:
    int close_pointer_ = -2;  // the pointer that pressed the close control, if any
};

}  // namespace platform
