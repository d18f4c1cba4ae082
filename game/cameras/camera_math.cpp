/*
 * Interpolates between two points, clamping t so the result never overshoots b.
 */
#include "game/cameras/camera_math.h"

#include <cmath>

namespace game::cameras {

using engine::quat;
using engine::vec3;

vec3 blend(vec3 a, vec3 b, float t) { return a + (b - a) * engine::clamp01(t); }

}  // namespace game::cameras
