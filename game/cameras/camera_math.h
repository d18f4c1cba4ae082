#pragma once
// Turns shared by the garage and menu cameras.
#include "engine/math.h"

namespace game::cameras {

using engine::blend;  // turns
engine::vec3 blend(engine::vec3 a, engine::vec3 b, float t);
using engine::look_rotation;

}  // namespace game::cameras
