/*
 * Draws the current banner or full-screen ad as a list of shapes and decides which presses belong
 * to the ad. paint reads the SDK's state afresh on each call, lets a full-screen ad take the place
 * of the banner, and remembers which creative that ad was given. pointer_down and pointer_up work
 * as a pair through close_pointer_: a press on the close control is noted by the first and turned
 * into a closing by the second. Painting and hit tests share the same layout functions, so they
 * agree only when given the same width and height. Coordinates are pixels with y up, so the banner
 * sits at the top of the screen.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "engine/math.h"
#include "platform/ads/ad_creatives.h"
#include "platform/ads/ad_sdk.h"

namespace platform {

namespace {

using engine::color;
using engine::overlay_shape;
using rect = ad_overlay::rect;

// Must differ from every id that pointer_down can be given, because close_pointer_ holds it when
// no press is under way.
constexpr int no_pointer = -2;
// A banner shows the next creative after this many seconds, as a network refreshes it.
constexpr double banner_refresh_seconds = 30;

// The shorter side, so that 1920 by 1080 and 1080 by 1920 both give 1080 and parts keep their size
// when the screen turns. The floor of 1 keeps it above zero for an empty window.
float unit_of(int width, int height) { return static_cast<float>(std::max(1, std::min(width, height))); }

void box(std::vector<overlay_shape>& out, rect r, color c, const char* sprite = "") {
    out.push_back({overlay_shape::kind::box, r, c, {}, 16, sprite});
}
void label(std::vector<overlay_shape>& out, rect r, color c, std::string text, float share = 0.7f) {
    // Measured before the text is moved into the shape; afterwards its length could no longer be
    // relied on.
    const int size = fitting_text_size(text, r, share);
    out.push_back({overlay_shape::kind::label, r, c, std::move(text), size, {}});
}

// The little mark every ad carries in a corner.
void ad_badge(std::vector<overlay_shape>& out, rect r) {
    // A dark edge keeps it seen on a backdrop of its own yellow.
    const float edge = std::max(1.0f, r.height * 0.08f);
    box(out, {r.x - edge, r.y - edge, r.width + 2 * edge, r.height + 2 * edge}, {0.1f, 0.1f, 0.1f, 1}, "button");
    box(out, r, {1, 0.78f, 0.1f, 1}, "button");
    label(out, r, {0.1f, 0.1f, 0.1f, 1}, "Ad", 0.75f);
}

void call_to_action(std::vector<overlay_shape>& out, rect r, const ad_creative& c) {
    box(out, r, c.button, "button");
    // A rough brightness that picks dark or white words. The can's lime button gives 0.165 + 0.51
    // + 0.015 = 0.69 and gets dark words; the phone's blue one gives 0.42 and gets white.
    const float lum = 0.3f * c.button.r + 0.6f * c.button.g + 0.1f * c.button.b;
    label(out, {r.x + r.width * 0.08f, r.y, r.width * 0.84f, r.height}, lum > 0.55f ? color{0.05f, 0.05f, 0.05f, 1} : color{1, 1, 1, 1},
          c.action, 0.5f);
}

void paint_banner(std::vector<overlay_shape>& out, rect b, const ad_creative& c) {
    box(out, b, c.backdrop);
    const float pad = b.height * 0.06f;
    const rect picture{b.x + pad, b.y + pad, b.height - 2 * pad, b.height - 2 * pad};
    paint_product(c.picture, picture, out);
    const float button_w = b.width * 0.27f;
    const rect button{b.x + b.width - button_w - pad * 2, b.y + b.height * 0.2f, button_w, b.height * 0.6f};
    call_to_action(out, button, c);
    // The words get what the picture and button leave. On a 728 by 90 banner the pad is 5.4, the
    // text starts at 95.4 and the button at about 520.6, which leaves about 414 for the text.
    const float text_x = picture.x + picture.width + pad * 2, text_w = button.x - pad * 2 - text_x;
    label(out, {text_x, b.y + b.height * 0.45f, text_w, b.height * 0.5f}, c.ink, c.headline, 0.8f);
    label(out, {text_x, b.y + b.height * 0.1f, text_w, b.height * 0.35f}, c.ink, c.tagline, 0.85f);
    const float badge = b.height * 0.3f;
    // Added last because it overlaps the picture's upper left corner.
    ad_badge(out, {b.x + badge * 0.1f, b.y + b.height - badge * 1.1f, badge * 1.4f, badge});
}

}  // namespace

ad_overlay::ad_overlay(std::function<float()> ui_scale) : ui_scale_(std::move(ui_scale)) {}

ad_overlay::rect ad_overlay::banner_strip(int width, int height) {
    // On 1920 by 1080 this is 97 pixels, from 97.2 rounded; the floor of 32 takes over on very
    // small windows.
    float h = std::max(32.0f, std::round(unit_of(width, height) * 0.09f));
    return {0, static_cast<float>(height) - h, static_cast<float>(width), h};
}

// At scale 1 a 1920 by 1080 screen has room for the wide 728 by 90 banner, placed at x 596, y 990.
// A 720 by 1280 screen is too narrow for it and gets 320 by 50 at x 200, y 1230.
ad_overlay::rect ad_overlay::banner_area(int width, int height, float ui_scale) {
    const rect row = banner_strip(width, height);
    // A NaN scale would fail both size comparisons below and end up in the banner's rectangle, so
    // a scale that is not finite and positive counts as 1.
    const float s = std::isfinite(ui_scale) && ui_scale > 0 ? ui_scale : 1.0f;
    const float w = static_cast<float>(std::max(1, width));
    float bw = 728 * s, bh = 90 * s;
    if (bw > w || bh > row.height) {
        // The standard banner, shrunk only where the row or the screen is smaller than it.
        const float fit = std::min({s, row.height / 50, w / 320});
        bw = std::round(320 * fit);
        bh = std::round(50 * fit);
    } else {
        bw = std::round(bw);
        bh = std::round(bh);
    }
    return {std::floor((w - bw) / 2), static_cast<float>(height) - bh, bw, bh};
}

ad_overlay::rect ad_overlay::close_control(int width, int height) {
    // The floor of 40 pixels keeps the control large enough to hit on a small window.
    float s = std::max(40.0f, std::round(unit_of(width, height) * 0.1f));
    float margin = s * 0.4f;
    return {static_cast<float>(width) - margin - s, static_cast<float>(height) - margin - s, s, s};
}

// An overlay made with an empty function works at scale 1.
float ad_overlay::scale() const { return ui_scale_ ? ui_scale_() : 1.0f; }

std::size_t ad_overlay::banner_creative() const {
    // The clock starts at the first call, is shared by all overlays and runs on while no banner
    // shows. After 65 seconds the index is 2; with four creatives it is back at 0 after 120.
    static const auto first = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    return static_cast<std::size_t>(seconds / banner_refresh_seconds) % ad_creatives().size();
}

bool ad_overlay::close_shown() const {
    full_screen_ad ad = ad_sdk::current().full_screen_showing();
    return ad.kind != full_screen_kind::none && ad.seconds_shown >= ad.close_delay;
}

void ad_overlay::paint(int width, int height, std::vector<overlay_shape>& out) {
    ad_sdk& sdk = ad_sdk::current();
    full_screen_ad ad = sdk.full_screen_showing();
    const float w = static_cast<float>(width), h = static_cast<float>(height), u = unit_of(width, height);
    if (ad.kind == full_screen_kind::none) {
        // With no full-screen ad up, the next one counts as new, and a press still held from the
        // last ad is forgotten so that letting go later does nothing.
        full_screen_up_ = false;
        close_pointer_ = no_pointer;
        if (sdk.banner_shown()) paint_banner(out, banner_area(width, height, scale()), ad_creative_at(banner_creative()));
        return;
    }
    if (!full_screen_up_) {
        // A new ad: the next creative in the rotation.
        full_screen_up_ = true;
        // Stored rather than worked out per frame, so the ad keeps one creative for as long as it
        // is up.
        full_screen_creative_ = shown_full_screen_++ % ad_creatives().size();
    }
    const ad_creative& c = ad_creative_at(full_screen_creative_);
    const bool video = ad.kind == full_screen_kind::rewarded;
    box(out, {0, 0, w, h}, c.backdrop);

    // The picture on one side and the words on the other, across a wide screen; above and below
    // on a tall one.
    const float pad = u * 0.05f;
    // The close control takes 0.1 of the unit plus a margin of 0.04, so 0.16 clears it with a
    // little to spare.
    const float top = h - u * 0.16f;  // below the badge and close control
    // A video leaves room for its timeline, 0.02 of the unit, and the reward strip above it, 0.1.
    const float bottom = video ? u * 0.12f : pad;
    rect picture, words;
    if (w >= h) {
        picture = {pad, bottom, w * 0.45f - pad, top - bottom};
        words = {w * 0.48f, bottom, w * 0.52f - pad, top - bottom};
    } else {
        const float mid = bottom + (top - bottom) * 0.45f;
        picture = {pad, mid, w - 2 * pad, top - mid};
        words = {pad, bottom, w - 2 * pad, mid - bottom};
    }
    // A soft spotlight behind the product.
    const float glow = std::min(picture.width, picture.height) * 1.05f;
    out.push_back({overlay_shape::kind::disc,
                   {picture.x + (picture.width - glow) / 2, picture.y + (picture.height - glow) / 2, glow, glow},
                   {1, 1, 1, 0.12f}, {}, 16, {}});
    paint_product(c.picture, {picture.x + picture.width * 0.1f, picture.y + picture.height * 0.1f, picture.width * 0.8f, picture.height * 0.8f}, out);

    // The words sit on a grid of eight lines counted from the bottom: button from 1.2, tagline
    // from 3.5, headline from 4.6 and brand from 6.2.
    const float line = words.height / 8;
    label(out, {words.x, words.y + line * 6.2f, words.width, line * 0.9f}, c.ink, c.brand, 0.8f);
    label(out, {words.x, words.y + line * 4.6f, words.width, line * 1.5f}, c.ink, c.headline, 0.8f);
    label(out, {words.x, words.y + line * 3.5f, words.width, line}, c.ink, c.tagline, 0.7f);
    const float button_w = std::min(words.width * 0.8f, u * 0.7f);
    call_to_action(out, {words.x + (words.width - button_w) / 2, words.y + line * 1.2f, button_w, line * 1.6f}, c);

    const float badge = std::max(16.0f, u * 0.05f);
    ad_badge(out, {pad * 0.5f, h - pad * 0.5f - badge, badge * 1.5f, badge});

    if (video) {
        // The video's timeline along the foot, and what watching it to the end pays.
        const double total = std::max(1e-6, ad.show_time);
        // After 0.5 of 2 seconds the bar covers a quarter of the width. The tiny least total
        // avoids dividing by zero when the show time is 0, and the clamp keeps a late frame from
        // drawing past the edge.
        const float done = static_cast<float>(std::clamp(ad.seconds_shown / total, 0.0, 1.0));
        const rect bar{0, 0, w, std::max(6.0f, u * 0.02f)};
        box(out, bar, {0, 0, 0, 0.5f});
        box(out, {0, 0, w * done, bar.height}, {1, 0.8f, 0.15f, 1});
        const std::string reward = sdk.unit_reward(ad.unit_id);
        // Rounded up, so 1.2 seconds left reads as 2 and the text changes to earned only when no
        // time is left.
        const int left = engine::saturating_cast<int>(std::ceil(ad.seconds_left));
        std::string text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned";
        if (!reward.empty()) text += left > 0 ? ": " + reward : ": " + reward + "!";
        const rect strip{0, bar.height, w, u * 0.1f};
        box(out, strip, {0, 0, 0, 0.55f});
        label(out, strip, {1, 1, 1, 1}, text, 0.6f);
    }

    const rect x = close_control(width, height);
    const bool held = close_pointer_ != no_pointer;
    // The same test as close_shown, but on the state read at the start of this paint, so the
    // control matches the rest of the frame.
    if (ad.seconds_shown >= ad.close_delay) {
        out.push_back({overlay_shape::kind::disc, x, held ? color{0.55f, 0.55f, 0.55f, 1} : color{0.92f, 0.92f, 0.92f, 1}, {}, 16, {}});
        out.push_back({overlay_shape::kind::label, x, {0.1f, 0.1f, 0.1f, 1}, "X", engine::saturating_cast<int>(x.height * 0.55f), {}});
    } else {
        // The network's countdown before the ad may be closed.
        const int wait = std::max(1, engine::saturating_cast<int>(std::ceil(ad.close_delay - ad.seconds_shown)));
        out.push_back({overlay_shape::kind::disc, x, {0.5f, 0.5f, 0.5f, 0.6f}, {}, 16, {}});
        out.push_back({overlay_shape::kind::label, x, {1, 1, 1, 0.9f}, std::to_string(wait), engine::saturating_cast<int>(x.height * 0.45f), {}});
    }
}

// Returns true when the press belongs to the ad and must not reach the game. Under a full-screen
// ad that is every press, wherever it lands.
bool ad_overlay::pointer_down(int pointer, engine::vec2 position, int width, int height) {
    ad_sdk& sdk = ad_sdk::current();
    if (sdk.full_screen_showing().kind != full_screen_kind::none) {
        // A press made before the control appears is not remembered, so holding it through the
        // countdown does not close the ad. If a second pointer presses the control, it replaces
        // the first.
        if (close_shown() && close_control(width, height).contains(position)) close_pointer_ = pointer;
        return true;
    }
    // The banner is the network's: a press on it is not the game's.
    return sdk.banner_shown() && banner_area(width, height, scale()).contains(position);
}

void ad_overlay::pointer_up(int pointer, engine::vec2 position, int width, int height) {
    // Other pointers let go without disturbing the one held on the control.
    if (pointer != close_pointer_) return;
    // Cleared wherever the pointer is let go, so sliding off the control cancels the click.
    close_pointer_ = no_pointer;
    // A click: pressed and let go on the close control.
    if (close_control(width, height).contains(position)) ad_sdk::current().close_full_screen();
}

// A banner does not count here; it claims only the presses inside its own area, through
// pointer_down.
bool ad_overlay::blocks_pointer() const { return ad_sdk::current().full_screen_showing().kind != full_screen_kind::none; }

}  // namespace platform
