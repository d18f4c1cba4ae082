/*
 * Polls four keys each frame and applies fixed steps straight to the transform, moving before
 * turning, so a step follows the old heading and opposite keys cancel.
 */
#include "game/route/car_controller2.h"

#include "engine/game_object.h"
#include "engine/input_state.h"

namespace game {

void CarController2::on_update() {
    engine::game_object& o = object();
    const float move = CarMaxSpeed + TuningSpeed;
    const float turn = CarBrakeTorque + TuningBrake;
    auto along_z = [&](float units) { o.set_position(o.position() + o.forward() * units); };
    // Multiplying on the right applies the turn in the object's own frame.
    auto about_y = [&](float degrees) { o.set_rotation(o.rotation() * engine::angle_axis(degrees, {0, 1, 0})); };
    if (input().key("w")) along_z(-move);
    if (input().key("s")) along_z(move);
    if (input().key("a")) about_y(-turn);
    if (input().key("d")) about_y(turn);
}

}  // namespace game
