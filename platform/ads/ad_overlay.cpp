/*
 * Draws the current SDK's ads as boxes and labels and takes the presses that belong to them.
 * Painting and hit testing compute their rectangles with the same two functions, so what is drawn
 * is what can be pressed. A full-screen ad takes precedence over the banner in both. Closing needs
 * a press and a release of one pointer on the close control, remembered between the two calls in
 * close_pointer_.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math.h"
#include "platform/ads/ad_sdk.h"

namespace platform {

namespace {

// The header starts close_pointer_ at this same number, so the two must change together.
constexpr int no_pointer = -2;

float unit_of(int width, int height) { return static_cast<float>(std::max(1, std::min(width, height))); }

}  // namespace

// The y axis points up, so the top strip starts at height minus h. On 1280 by 720 the shorter side
// gives 64.8, rounded to 65, and the strip starts at y 655; on a 200 high screen the minimum of 32
// applies.
ad_overlay::rect ad_overlay::banner_strip(int width, int height) {
    float h = std::max(32.0f, std::round(unit_of(width, height) * 0.09f));
    return {0, static_cast<float>(height) - h, static_cast<float>(width), h};
}

ad_overlay::rect ad_overlay::close_control(int width, int height) {
    float s = std::max(40.0f, std::round(unit_of(width, height) * 0.1f));
    float margin = s * 0.4f;
    return {static_cast<float>(width) - margin - s, static_cast<float>(height) - margin - s, s, s};
}

void ad_overlay::paint(int width, int height, std::vector<engine::overlay_shape>& out) {
    using engine::overlay_shape;
    ad_sdk& sdk = ad_sdk::current();
    // One snapshot serves the whole frame, so the kind, unit id and countdown belong to the same
    // showing.
    full_screen_ad ad = sdk.full_screen_showing();
    float w = static_cast<float>(width), h = static_cast<float>(height);
    if (ad.kind != full_screen_kind::none) {
        bool video = ad.kind == full_screen_kind::rewarded;
        out.push_back({overlay_shape::kind::box, {0, 0, w, h}, {0.06f, 0.06f, 0.09f, 1}, {}, 16});
        int big = std::max(18, engine::saturating_cast<int>(unit_of(width, height) * 0.08f));
        out.push_back({overlay_shape::kind::label, {0, h * 0.55f, w, h * 0.2f}, {1, 0.85f, 0.2f, 1},
                       video ? "REWARDED VIDEO" : "AD", big});
        out.push_back({overlay_shape::kind::label, {0, h * 0.45f, w, h * 0.1f}, {0.8f, 0.8f, 0.8f, 1}, ad.unit_id, big / 2});
        // Rounded up, so 1.2 seconds left reads 2. Zero appears once the time has run out but the
        // worker has not yet closed the ad.
        int left = engine::saturating_cast<int>(std::ceil(ad.seconds_left));
        std::string countdown = left > 0 ? (video ? "Reward in " : "Closes in ") + std::to_string(left)
                                         : (video ? "Reward earned" : "Closing");
        out.push_back({overlay_shape::kind::label, {0, h * 0.3f, w, h * 0.12f}, {1, 1, 1, 1}, countdown, big / 2});
        rect c = close_control(width, height);
        bool held = close_pointer_ != no_pointer;
        out.push_back({overlay_shape::kind::box, c, held ? engine::color{0.55f, 0.55f, 0.55f, 1} : engine::color{0.85f, 0.85f, 0.85f, 1}, {}, 16});
        out.push_back({overlay_shape::kind::label, c, {0.1f, 0.1f, 0.1f, 1}, "X", engine::saturating_cast<int>(c.height * 0.6f)});
        return;
    }
    // An ad can close by itself while its control is held; forgetting the press here keeps it from
    // counting towards a later ad.
    close_pointer_ = no_pointer;
    if (sdk.banner_shown()) {
        rect strip = banner_strip(width, height);
        out.push_back({overlay_shape::kind::box, strip, {0.95f, 0.8f, 0.1f, 1}, {}, 16});
        out.push_back({overlay_shape::kind::label, strip, {0.1f, 0.1f, 0.1f, 1}, "AD  " + sdk.banner_unit(),
                       engine::saturating_cast<int>(strip.height * 0.5f)});
    }
}

bool ad_overlay::pointer_down(int pointer, engine::vec2 position, int width, int height) {
    ad_sdk& sdk = ad_sdk::current();
    if (sdk.full_screen_showing().kind != full_screen_kind::none) {
        // A press elsewhere on the ad is still swallowed, but only one on the control is
        // remembered.
        if (close_control(width, height).contains(position)) close_pointer_ = pointer;
        return true;
    }
    // The banner is the network's: a press on it is not the game's.
    return sdk.banner_shown() && banner_strip(width, height).contains(position);
}

void ad_overlay::pointer_up(int pointer, engine::vec2 position, int width, int height) {
    if (pointer != close_pointer_) return;
    // Cleared before the position is checked, so letting go outside the control cancels the click.
    close_pointer_ = no_pointer;
    // A click: pressed and let go on the close control.
    if (close_control(width, height).contains(position)) ad_sdk::current().close_full_screen();
}

bool ad_overlay::blocks_pointer() const { return ad_sdk::current().full_screen_showing().kind != full_screen_kind::none; }

}  // namespace platform
