/*
 * Holds the requested quality, screen, cursor and address state, checking values before they are
 * stored. A bad quality level is clamped, while a bad UI scale or resolution is dropped and the
 * former value kept.
 */
#include "engine/application.h"

#include "engine/log.h"

namespace engine {

application::application()
    : quality_levels_{
          {"Very Low", 0, false, 150, 0.4f, false},
          {"Low", 0, false, 220, 0.5f, false},
          {"Medium", 2, true, 400, 1.0f, true},
          {"High", 4, true, 600, 1.0f, true},
          {"Ultra", 8, true, 1000, 1.0f, true},
      } {}

void application::set_quality_level(int level, bool /*apply_expensive_changes*/) {
    // Taken as a signed int so that a negative level compares as negative. quality() indexes the
    // table unchecked and relies on the clamp below: with five levels, 7 becomes 4 and -2 becomes
    // 0.
    int last = static_cast<int>(quality_levels_.size()) - 1;
    if (level < 0 || level > last) {
        debug_log::warning("quality level " + std::to_string(level) + " is not in the table; clamped");
        level = level < 0 ? 0 : last;
    }
    quality_level_ = level;
}

void application::set_ui_scale(float scale) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(scale >= 0.5f && scale <= 8)) {
        debug_log::warning("ignored a UI scale of " + std::to_string(scale));
        return;
    }
    ui_scale_ = scale;
}

void application::set_cursor(std::string_view image, float hotspot_x, float hotspot_y) {
    cursor_image_ = std::string(image);
    cursor_hotspot_x_ = hotspot_x;
    cursor_hotspot_y_ = hotspot_y;
}

void application::set_resolution(int width, int height, bool full_screen) {
    // Rejects the whole request, so full_screen is left unchanged as well.
    if (width <= 0 || height <= 0) {
        debug_log::warning("ignored a screen resolution of " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
    full_screen_ = full_screen;
}

void application::open_url(std::string_view address) {
    debug_log::info("open address " + std::string(address));
    opened_urls_.emplace_back(address);
}

}  // namespace engine
