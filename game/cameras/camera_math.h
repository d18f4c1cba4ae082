#pragma once
// Turns shared by the garage and menu cameras.
#include "engine/math.h"

namespace game::cameras {

// Normalised linear blend of two turns, the short way round, factor clamped to 0..1 (a close
// stand-in for a spherical blend at the small steps cameras take each frame).
engine::quat blend(engine::quat a, engine::quat b, float t);
engine::vec3 blend(engine::vec3 a, engine::vec3 b, float t);
// The turn whose forward axis points along forward, its up axis as near to world up as forward
// allows; the identity for a zero forward.
engine::quat look_rotation(engine::vec3 forward);

}  // namespace game::cameras
