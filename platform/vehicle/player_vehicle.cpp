#include "platform/vehicle/player_vehicle.h"

#include <algorithm>
#include <cmath>

namespace platform {

void player_vehicle::burn_fuel(float engine_rpm, float seconds) {
    if (!consume_fuel) return;
    double used = static_cast<double>(engine_rpm) / 10000.0 * consumption_rate * seconds;
    if (!std::isfinite(used)) return;
    // A step at idle burns only a few units of the float's last place in a full tank; the part
    // each step's rounding leaves out is carried into the next, so nothing is lost over a drive.
    double exact = static_cast<double>(fuel) - used + unburnt_;
    // Clamped in this order so that a tank capacity below 0 in the scene still leaves 0, not less.
    double kept = std::max(0.0, std::min(exact, static_cast<double>(tank_capacity)));
    fuel = static_cast<float>(kept);
    unburnt_ = kept == exact ? exact - static_cast<double>(fuel) : 0.0;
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
