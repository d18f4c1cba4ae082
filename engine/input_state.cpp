/*
 * Turns the key, pointer and touch changes fed in during a frame into per-frame answers, until
 * end_frame resets what counts for one frame only.
 */
#include "engine/input_state.h"

namespace engine {

float input_state::axis(std::string_view name) const {
    if (auto held = held_axes_.find(std::string(name)); held != held_axes_.end()) return held->second;
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

void input_state::set_pointer(vec2 position, bool held) {
    // Moves within one frame add up: x going 0 to 3 to 5 gives a delta of 5.
    pointer_delta_ = pointer_delta_ + (position - pointer_);
    pointer_ = position;
    pointer_held_ = held;
}

void input_state::press(std::string_view key) {
    std::string k(key);
    // Pressing a key that is already held is not a new down.
    if (held_.insert(k).second) down_.insert(k);
}

void input_state::release(std::string_view key) {
    std::string k(key);
    if (held_.erase(k)) up_.insert(k);
}

void input_state::end_frame() {
    down_.clear();
    up_.clear();
    pointer_delta_ = {};
    for (auto it = touches_.begin(); it != touches_.end();) {
        // A finished touch stays readable until the frame ends, then goes.
        if (it->phase == touch_phase::ended || it->phase == touch_phase::canceled) {
            it = touches_.erase(it);
            continue;
        }
        it->delta = {};
        it->phase = touch_phase::stationary;
        ++it;
    }
}

}  // namespace engine
