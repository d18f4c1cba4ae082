#include "platform/vehicle/player_vehicle.h"

namespace platform {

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
