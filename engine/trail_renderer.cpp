/*
 * Records an object's path as points tagged with a strip number. on_late_update adds points at the
 * back and trims old ones at the front, so points_ stays in time order. strips() later cuts the
 * list wherever the number changes.
 */
#include "engine/trail_renderer.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time_state.h"

namespace engine {

void trail_renderer::on_late_update() {
    const double now = time().time();
    if (emitting) {
        vec3 here = object().position();
        bool far_enough = !strip_open_ || points_.empty() ||
                          distance(points_.back().position, here) >= std::max(min_vertex_distance, 0.0f);
        // Resuming after a pause takes a new number, so the points on either side are not joined;
        // with no points left there is nothing to part from.
        if (!strip_open_ && !points_.empty()) ++strip_;
        if (far_enough) {
            points_.push_back({here, object().up(), now, strip_});
            strip_open_ = true;
        }
    } else {
        strip_open_ = false;
    }
    if (lifetime > 0)
        while (!points_.empty() && now - points_.front().time > lifetime) points_.pop_front();
    const auto cap = static_cast<std::size_t>(std::max(max_points, 0));
    while (points_.size() > cap) points_.pop_front();
    if (points_.empty()) strip_open_ = false;
}

void trail_renderer::clear() {
    points_.clear();
    strip_open_ = false;
}

std::vector<std::vector<trail_point>> trail_renderer::strips() const {
    std::vector<std::vector<trail_point>> out;
    for (auto& p : points_) {
        if (out.empty() || out.back().back().strip != p.strip) out.emplace_back();
        out.back().push_back(p);
    }
    return out;
}

}  // namespace engine
