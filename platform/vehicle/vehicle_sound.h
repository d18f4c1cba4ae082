#pragma once
// What the driven vehicle sounds like this frame, for the sound seam: the engine's load and gear
// and how hard its tyres slide. Read from the active player vehicle's controller after its last
// physics step; no vehicle leaves the frame as it was.
#include <span>

#include "engine/audio_device.h"
#include "engine/physics_world.h"

namespace platform {

// 0 while every tyre grips, 1 for a full slide: the largest sideways slip of a wheel on the ground
// that rolls faster than a walk (parking manoeuvres never squeal), 0.5 rad and more counting full.
float tyre_slip_amount(std::span<const engine::wheel_state> wheels);

void fill_vehicle_sound(engine::audio_frame& frame);

}  // namespace platform
