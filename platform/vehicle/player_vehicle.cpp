#include "platform/vehicle/player_vehicle.h"

#include <algorithm>
#include <cmath>

namespace platform {

void player_vehicle::burn_fuel(float engine_rpm, float seconds) {
    if (!consume_fuel) return;
    float used = engine_rpm / 10000.0f * consumption_rate * seconds;
    if (!std::isfinite(used)) return;
    // Clamped in this order so that a tank capacity below 0 in the scene still leaves 0, not less.
    fuel = std::max(0.0f, std::min(fuel - used, tank_capacity));
}

player_vehicle::~player_vehicle() {
    if (active_ == this) active_ = nullptr;
}

void player_vehicle::on_enable() { active_ = this; }

void player_vehicle::on_disable() {
    if (active_ == this) active_ = nullptr;
}

void player_vehicle::on_destroy() {
    if (active_ == this) active_ = nullptr;
}

}  // namespace platform
