#pragma once
// The stand-in network's creatives: made-up brands and products, each drawn from plain shapes (a
// can, a phone, a tyre, a pizza), with the headline, the line under it and the button a real ad
// carries. The network rotates through them; the same pictures serve a banner and a full screen.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/screen_overlay.h"

namespace platform {

struct ad_creative {
    enum class product { drink_can, phone, tyre, pizza };
    product picture;
    std::string brand;     // a made-up maker
    std::string headline;  // the product's name
    std::string tagline;   // the one line under it
    std::string action;    // the button's words
    engine::color backdrop, ink, button;
};

// Every creative the network has, in the order it rotates through them.
const std::vector<ad_creative>& ad_creatives();
// The n-th creative, wrapping round.
const ad_creative& ad_creative_at(std::size_t n);

// The product's picture, fitted and centred in the area.
void paint_product(ad_creative::product what, engine::rect_transform::rect area, std::vector<engine::overlay_shape>& out);
// A label's size (pixels) that fits the words in the area on one line.
int fitting_text_size(const std::string& text, engine::rect_transform::rect area, float height_share = 0.7f);

}  // namespace platform
