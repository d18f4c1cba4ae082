/*
 * Turns a wheel's sideways slip into marks with a two-threshold switch: slip above onSlip starts
 * or continues a mark, and slip at or below offSlip ends it.
 */
#include "game/presentation/skid_marks.h"

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "engine/wheel_collider.h"

namespace game {

void SkidMarks::on_update() {
    if (!CorrespondingCollider) return;
    engine::wheel_hit hit;
    const bool grounded = CorrespondingCollider->get_ground_hit(hit);
    const float s = grounded ? hit.sideways_slip : 0.0f;
    if (debug) engine::debug_log::info(std::to_string(s));

    // Between the thresholds the state is kept. With 0.07 and 0.01, a slide easing to 0.05 and
    // rising again resumes the same mark; one that drops to 0.01 gets a new copy next time.
    if (std::fabs(s) <= onSlip) {
        if (std::fabs(s) <= offSlip && skiding) skiding = false;  // the trail stays where it is
        return;
    }
    engine::game_object& wheel = CorrespondingCollider->object();
    if (skiding) {
        if (!skid) return;
        skid->set_parent(nullptr);
        skid->set_position(wheel.position());
        if (road) {
            road->set_parent(nullptr);
            road->set_position(wheel.position());
        }
        return;
    }
    if (!skidMarkPrefab) return;
    skid = rt().instantiate(skidMarkPrefab, wheel.position(), wheel.rotation(), &wheel);
    if (!skid) return;
    skid->name = "skid";
    // Forget the last slide's effect, or this slide would drag it along.
    road = nullptr;
    if (grounded && hit.touched && hit.touched->object().tag == "Road" && roadFX)
        road = rt().instantiate(roadFX, wheel.position(), wheel.rotation(), &wheel);
    skiding = true;
}

}  // namespace game
