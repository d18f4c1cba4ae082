#pragma once
// What the player does this frame, fed by a window backend or by the headless runner.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class touch_phase { began, moved, stationary, ended, canceled };

struct touch {
    int id = 0;
    vec2 position{};
    vec2 delta{};  // movement this frame, in pixels
    touch_phase phase = touch_phase::began;
};

class input_state {
public:
    // Keys by name ("space", "escape", "a", "f1", ...): went down this frame, held, went up this frame.
    bool key_down(std::string_view key) const { return down_.contains(std::string(key)); }
    bool key(std::string_view key) const { return held_.contains(std::string(key)); }
    bool key_up(std::string_view key) const { return up_.contains(std::string(key)); }
    bool any_key_down() const { return !down_.empty(); }

    // Named axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel".
    float axis(std::string_view name) const;
    void set_axis(std::string_view name, float value) { axes_[std::string(name)] = value; }
    // A runner's value for an axis, read in place of what a window sets until released.
    void hold_axis(std::string_view name, float value) { held_axes_[std::string(name)] = value; }
    void release_axis(std::string_view name) { held_axes_.erase(std::string(name)); }

    const std::vector<touch>& touches() const { return touches_; }
    std::size_t touch_count() const { return touches_.size(); }
    void set_touches(std::vector<touch> t) { touches_ = std::move(t); }

    vec2 pointer_position() const { return pointer_; }
    vec2 pointer_delta() const { return pointer_delta_; }
    bool pointer_held() const { return pointer_held_; }
    void set_pointer(vec2 position, bool held);

    vec3 acceleration() const { return acceleration_; }
    void set_acceleration(vec3 a) { acceleration_ = a; }

    void press(std::string_view key);
    void release(std::string_view key);

    // Clears the went-down / went-up flags and per-frame movement; the runtime calls it as a frame ends.
    void end_frame();

private:
    std::unordered_set<std::string> down_, held_, up_;
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, float> held_axes_;
    std::vector<touch> touches_;
    vec2 pointer_{}, pointer_delta_{};
    bool pointer_held_ = false;
    vec3 acceleration_{0, -1, 0};
};

}  // namespace engine
