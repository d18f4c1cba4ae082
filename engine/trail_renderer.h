#pragma once
// A ribbon left behind a moving object (skid marks): world positions recorded in late update,
// kept as separate strips so that pausing the emission leaves a gap instead of a bridge.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/component.h"
#include "engine/material.h"
#include "engine/math.h"

namespace engine {

struct trail_point {
    vec3 position{};
    vec3 up{0, 1, 0};    // the ribbon lies on the plane normal to this
    double time = 0;     // game time when recorded
    std::uint32_t strip = 0;  // points of one strip share this and are consecutive
};

class trail_renderer final : public component {
public:
    float width = 0.3f;
    engine::material* material = nullptr;
    float min_vertex_distance = 0.1f;
    int max_points = 512;
    float lifetime = 0;  // seconds of game time; 0 keeps points forever
    bool emitting = true;

    void on_late_update() override;

    void clear();
    // Oldest first.
    const std::deque<trail_point>& points() const { return points_; }
    // The points split into their strips, oldest strip first.
    std::vector<std::vector<trail_point>> strips() const;

private:
    std::deque<trail_point> points_;
    std::uint32_t strip_ = 0;
    bool strip_open_ = false;  // the last point belongs to the strip still being drawn
};

}  // namespace engine
