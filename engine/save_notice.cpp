/*
 * Adds a dark box and then the notice's text over the same area, but only while the store reports
 * that it can't save.
 */
#include "engine/save_notice.h"

#include <algorithm>

namespace engine {

void paint_save_notice(const store& prefs, int width, int height, std::vector<overlay_shape>& out) {
    if (prefs.can_save()) return;
    const float w = std::min(300.0f, static_cast<float>(width) - 16);
    const float h = 24;
    // On an 800 by 600 screen the box is 300 wide at x 250 and y 568, which leaves 8 pixels above
    // it.
    const rect_transform::rect area{(static_cast<float>(width) - w) / 2, static_cast<float>(height) - 8 - h, w, h};
    overlay_shape box;
    box.what = overlay_shape::kind::box;
    box.area = area;
    box.tint = {0, 0, 0, 0.55f};
    out.push_back(box);
    overlay_shape label;
    label.what = overlay_shape::kind::label;
    label.area = area;
    label.tint = {1, 0.85f, 0.4f, 1};
    label.text = save_notice_text;
    label.text_size = 14;
    out.push_back(label);
}

}  // namespace engine
