/*
 * Sets up the trailer's body once, then each frame copies wheel collider poses to the models and
 * sets the wheels' torque. The two lists are matched by index, so their order matters.
 */
#include "game/missions/trailer.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics_components.h"
#include "engine/wheel_collider.h"

namespace game {

void Trailer::on_first_frame() {
    engine::wheel_collider* first = Wheel_Colliders.empty() ? nullptr : Wheel_Colliders.front();
    // The centre of mass goes to the body the first wheel is attached to, while interpolation
    // below goes to the body on this object. An empty list or a null first wheel only logs a
    // warning.
    if (engine::rigidbody* body = first ? first->attached_body() : nullptr) body->set_center_of_mass(centerOfMass);
    else engine::debug_log::warning("Trailer on " + object().path() + ": no wheel collider with a body for the centre of mass");

    rigid = object().get_component<engine::rigidbody>();
    if (rigid) rigid->interpolate = true;
    else engine::debug_log::warning("Trailer on " + object().path() + ": no rigidbody of its own");
}

void Trailer::on_update() {
    for (std::size_t i = 0; i < Wheel_Colliders.size(); ++i) {
        engine::wheel_collider* wheel = Wheel_Colliders[i];
        if (!wheel) continue;
        engine::game_object* model = i < Wheel_Transforms.size() ? Wheel_Transforms[i] : nullptr;
        if (!model) {
            // One flag serves all wheels, so only the first missing model found is logged, not one
            // every frame.
            if (!told_missing_models_)
                engine::debug_log::warning("Trailer on " + object().path() + ": wheel collider " + std::to_string(i) +
                                           " has no wheel model");
            told_missing_models_ = true;
            continue;
        }
        engine::vec3 position;
        engine::quat rotation;
        wheel->world_pose(position, rotation);
        model->set_position(position);
        model->set_rotation(rotation);
    }
    // A separate loop, so wheels without a model are still driven. Torque returns to 0 as soon as
    // a wheel leaves the ground.
    for (engine::wheel_collider* wheel : Wheel_Colliders)
        if (wheel) wheel->motor_torque = wheel->is_grounded() ? grounded_torque : 0.0f;
}

}  // namespace game
