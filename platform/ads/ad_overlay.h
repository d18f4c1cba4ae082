#pragma once
// The ad network as the window shows it: a banner on screen is a creative of the standard size
// (320x50 of the UI's units, 728x90 where the top row has room for it) centred at the top; an
// interstitial or rewarded video covers the whole screen with a creative, a video its countdown and
// reward, and a close control that shows after the network's short countdown. While a full-screen
// ad is up every pointer event is its own. Reads the current SDK each frame; a press on the shown
// close control closes the ad through the SDK at once.
#include <cstddef>
#include <functional>

#include "engine/screen_overlay.h"

namespace platform {

class ad_overlay final : public engine::screen_overlay {
public:
    using rect = engine::rect_transform::rect;
    // ui_scale gives the UI's pixels per unit now; without it one pixel is a unit.
    explicit ad_overlay(std::function<float()> ui_scale = {});

    // The row across the top that a banner stands in, and which every HUD keeps free.
    static rect banner_strip(int width, int height);
    // The banner itself: 728x90 units where that fits the row and the screen's width, else 320x50
    // (shrunk to fit a row or screen too small for it), centred at the top.
    static rect banner_area(int width, int height, float ui_scale);
    static rect close_control(int width, int height);

    void paint(int width, int height, std::vector<engine::overlay_shape>& out) override;
    bool pointer_down(int pointer, engine::vec2 position, int width, int height) override;
    void pointer_move(int, engine::vec2, int, int) override {}
    void pointer_up(int pointer, engine::vec2 position, int width, int height) override;
    bool blocks_pointer() const override;

    // Which creative the banner and the full-screen ad show now (see ad_creatives()).
    std::size_t banner_creative() const;
    std::size_t full_screen_creative() const { return full_screen_creative_; }

private:
    float scale() const;
    bool close_shown() const;

    std::function<float()> ui_scale_;
    int close_pointer_ = -2;  // the pointer that pressed the close control, if any
    bool full_screen_up_ = false;
    std::size_t full_screen_creative_ = 0;
    std::size_t shown_full_screen_ = 0;  // full-screen ads seen so far, for the rotation
};

}  // namespace platform
