/*
 * Turns each advertised product into coloured boxes and discs appended to the caller's list, and
 * supplies the table of creatives and the text sizing that go with them. paint_product picks a
 * centred square and hands it as a frame to one painter, which places its parts in fractions of
 * that square, so a picture keeps its proportions at any size. The painters add shapes from back
 * to front, and that order must stay, because later shapes cover earlier ones.
 */
#include "platform/ads/ad_creatives.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

using engine::color;
using engine::overlay_shape;
using rect = engine::rect_transform::rect;

// Places a shape given in the picture's own 0..1 square (y up) into the area.
struct frame {
    rect square;
    // With a square at (100, 50) of side 200, at(0.25, 0.5, 0.5, 0.1) gives x 150, y 150, width
    // 100 and height 20.
    rect at(float x, float y, float w, float h) const {
        return {square.x + x * square.width, square.y + y * square.height, w * square.width, h * square.height};
    }
};

// The 16 fills the text size field, which has no text to size in a box or a disc.
void box(std::vector<overlay_shape>& out, rect r, color c, const char* sprite = "") {
    out.push_back({overlay_shape::kind::box, r, c, {}, 16, sprite});
}
void disc(std::vector<overlay_shape>& out, rect r, color c) { out.push_back({overlay_shape::kind::disc, r, c, {}, 16, {}}); }

void drink_can(const frame& f, std::vector<overlay_shape>& out) {
    const color lime{0.55f, 0.85f, 0.15f, 1}, dark{0.1f, 0.25f, 0.1f, 1}, metal{0.78f, 0.8f, 0.82f, 1};
    // Goes in before the body, which starts at 0.08, so only its lowest strip stays in sight.
    disc(out, f.at(0.28f, 0.03f, 0.44f, 0.1f), {0.55f, 0.57f, 0.6f, 1});  // the base's rim
    box(out, f.at(0.28f, 0.08f, 0.44f, 0.8f), lime);
    box(out, f.at(0.28f, 0.38f, 0.44f, 0.2f), dark);                       // the label's band
    // A bolt across the band, in two slanted strokes.
    box(out, f.at(0.44f, 0.42f, 0.06f, 0.14f), {1, 0.9f, 0.2f, 1});
    box(out, f.at(0.5f, 0.4f, 0.06f, 0.12f), {1, 0.9f, 0.2f, 1});
    box(out, f.at(0.31f, 0.1f, 0.05f, 0.76f), {1, 1, 1, 0.35f});            // the shine
    // Centred on the body's top edge at 0.88 and added after the shine, whose upper end it covers.
    disc(out, f.at(0.28f, 0.82f, 0.44f, 0.12f), metal);                    // the lid
    disc(out, f.at(0.42f, 0.85f, 0.16f, 0.05f), {0.5f, 0.52f, 0.55f, 1});  // the ring pull
}

void phone(const frame& f, std::vector<overlay_shape>& out) {
    box(out, f.at(0.27f, 0.02f, 0.46f, 0.96f), {0.12f, 0.12f, 0.14f, 1}, "button");
    box(out, f.at(0.3f, 0.08f, 0.4f, 0.82f), {0.2f, 0.45f, 0.9f, 1});
    box(out, f.at(0.3f, 0.08f, 0.4f, 0.3f), {0.55f, 0.3f, 0.85f, 1});  // the wallpaper's lower half
    disc(out, f.at(0.42f, 0.5f, 0.16f, 0.12f), {1, 0.8f, 0.3f, 1});     // its sun
    disc(out, f.at(0.47f, 0.91f, 0.06f, 0.04f), {0.05f, 0.05f, 0.05f, 1});  // the camera
    // The icons start at 0.33, 0.45 and 0.57; the last ends at 0.66, inside the screen's edge at
    // 0.7.
    for (int i = 0; i < 3; ++i)                                         // app icons
        box(out, f.at(0.33f + i * 0.12f, 0.12f, 0.09f, 0.07f), {1, 1, 1, 0.85f}, "button");
}

void tyre(const frame& f, std::vector<overlay_shape>& out) {
    disc(out, f.at(0.04f, 0.04f, 0.92f, 0.92f), {0.08f, 0.08f, 0.09f, 1});
    // Tread blocks round the edge.
    constexpr int blocks = 16;
    for (int i = 0; i < blocks; ++i) {
        // Block 4 of 16 sits at a quarter turn, centred on (0.5, 0.93); with its half size of 0.03
        // it reaches 0.96, the tyre's own edge. The blocks are moved round but not turned.
        const float a = static_cast<float>(i) / blocks * 6.2831853f;
        const float cx = 0.5f + 0.43f * std::cos(a), cy = 0.5f + 0.43f * std::sin(a);
        box(out, f.at(cx - 0.03f, cy - 0.03f, 0.06f, 0.06f), {0.2f, 0.2f, 0.22f, 1});
    }
    disc(out, f.at(0.22f, 0.22f, 0.56f, 0.56f), {0.75f, 0.77f, 0.8f, 1});  // the rim
    disc(out, f.at(0.27f, 0.27f, 0.46f, 0.46f), {0.35f, 0.36f, 0.4f, 1});
    constexpr int spokes = 5;
    for (int i = 0; i < spokes; ++i) {
        // The added quarter turn points the first spoke straight up.
        const float a = static_cast<float>(i) / spokes * 6.2831853f + 1.5708f;
        // Discs 0.09 wide set 0.07 apart overlap, so three in a row read as one slanted bar. The
        // outermost reaches 0.255 from the centre, inside the rim's 0.28.
        for (int j = 1; j <= 3; ++j) {
            const float cx = 0.5f + 0.07f * j * std::cos(a), cy = 0.5f + 0.07f * j * std::sin(a);
            disc(out, f.at(cx - 0.045f, cy - 0.045f, 0.09f, 0.09f), {0.8f, 0.82f, 0.85f, 1});
        }
    }
    disc(out, f.at(0.42f, 0.42f, 0.16f, 0.16f), {0.55f, 0.57f, 0.6f, 1});  // the hub
}

void pizza(const frame& f, std::vector<overlay_shape>& out) {
    // Each disc is smaller than the one before and leaves a ring of it showing: 0.07 of crust,
    // then 0.04 of sauce.
    disc(out, f.at(0.04f, 0.04f, 0.92f, 0.92f), {0.8f, 0.55f, 0.25f, 1});   // the crust
    disc(out, f.at(0.11f, 0.11f, 0.78f, 0.78f), {0.85f, 0.25f, 0.12f, 1});  // the sauce
    disc(out, f.at(0.15f, 0.15f, 0.7f, 0.7f), {1, 0.85f, 0.45f, 1});       // the cheese
    const float spots[][2] = {{0.35f, 0.62f}, {0.6f, 0.66f}, {0.5f, 0.42f}, {0.3f, 0.35f}, {0.66f, 0.34f}, {0.48f, 0.22f}};
    for (auto [x, y] : spots) disc(out, f.at(x - 0.07f, y - 0.07f, 0.14f, 0.14f), {0.7f, 0.12f, 0.1f, 1});
    // These points are the leaves' lower left corners, unlike the spots above, which are centres.
    for (auto [x, y] : {std::pair{0.45f, 0.55f}, std::pair{0.62f, 0.5f}, std::pair{0.38f, 0.48f}})
        box(out, f.at(x, y, 0.05f, 0.03f), {0.2f, 0.55f, 0.2f, 1});  // basil
}

}  // namespace

const std::vector<ad_creative>& ad_creatives() {
    using p = ad_creative::product;
    // Built at the first call and kept until the program ends, so references into it stay valid.
    // It must hold at least one entry, since ad_creative_at and the overlay take remainders by its
    // size.
    static const std::vector<ad_creative> all{
        {p::drink_can, "VOLTA", "VOLTA Citrus Charge", "Zero sugar. Full voltage.", "GET IT",
         {0.06f, 0.09f, 0.07f, 1}, {0.85f, 1, 0.5f, 1}, {0.55f, 0.85f, 0.15f, 1}},
        {p::phone, "Orrin", "Orrin Nimbus X7", "Two days on one charge", "SHOP NOW",
         {0.93f, 0.94f, 0.97f, 1}, {0.1f, 0.12f, 0.2f, 1}, {0.2f, 0.45f, 0.9f, 1}},
        {p::tyre, "Tredmax", "Tredmax AllRoad 4S", "Stops shorter in the rain", "FIND A FITTER",
         {0.98f, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 0.12f, 1}},
        {p::pizza, "Crusto", "Crusto Pizza", "Hot at your door in 30 minutes", "ORDER NOW",
         {0.55f, 0.08f, 0.06f, 1}, {1, 0.95f, 0.85f, 1}, {0.15f, 0.6f, 0.25f, 1}},
    };
    return all;
}

// With four creatives, n = 5 gives the one at index 1.
const ad_creative& ad_creative_at(std::size_t n) { return ad_creatives()[n % ad_creatives().size()]; }

void paint_product(ad_creative::product what, rect area, std::vector<overlay_shape>& out) {
    // An area of 300 by 100 gives a square of side 100 that starts 100 in from the left.
    const float side = std::min(area.width, area.height);
    const frame f{{area.x + (area.width - side) / 2, area.y + (area.height - side) / 2, side, side}};
    switch (what) {
        case ad_creative::product::drink_can: drink_can(f, out); break;
        case ad_creative::product::phone: phone(f, out); break;
        case ad_creative::product::tyre: tyre(f, out); break;
        case ad_creative::product::pizza: pizza(f, out); break;
    }
}

int fitting_text_size(const std::string& text, rect area, float height_share) {
    // The font's capitals run up to four fifths of their size across; a label wider than its area
    // would break onto a second line.
    const float by_width = area.width / (0.8f * static_cast<float>(std::max<std::size_t>(1, text.size())));
    // For 20 characters in an area 400 wide and 50 high, the width allows 25 and the height, at a
    // share of 0.7, allows 35, so 25 is used. An empty text counts as one character, which avoids
    // a division by zero.
    return std::max(6, static_cast<int>(std::min(area.height * height_share, by_width)));
}

}  // namespace platform
