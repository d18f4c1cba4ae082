#include "game/level/passenger_figures.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics_components.h"
#include "engine/time_state.h"
#include "game/missions/load_pessenger.h"
#include "platform/traffic/pedestrian.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

void PassengerFigures::on_first_frame() {
    figures_.clear();
    if (!group) return;
    for (const auto& child : group->children()) figures_.push_back({child.get(), child->position(), child->rotation(), 0});
    reset();
}

void PassengerFigures::reset() {
    const int count = stop ? stop->passengersCount : static_cast<int>(figures_.size());
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        figure& f = figures_[i];
        f.object->set_position(f.home);
        f.object->set_rotation(f.home_rotation);
        f.object->set_active(static_cast<int>(i) < count);
        f.walked = 0;
        platform::pedestrian::pose(*f.object, 0, false);
    }
    shownFor_ = count;
    boarding_ = false;
}

int PassengerFigures::shown() const {
    int n = 0;
    for (const figure& f : figures_) n += f.object->active_in_hierarchy();
    return n;
}

bool PassengerFigures::door_of_driven_vehicle(engine::vec3& door) {
    const platform::vehicle_controller* v = platform::vehicle_controller::active();
    if (!v) return false;
    const engine::game_object& bus = v->object();
    const auto* box = bus.get_component<engine::box_collider>();
    const engine::vec3 s = bus.lossy_scale();
    const float half_x = box ? std::fabs(box->size.x * s.x) / 2 : 1.2f, half_z = box ? std::fabs(box->size.z * s.z) / 2 : 5;
    const engine::vec3 centre = bus.position() + (box ? engine::rotate(bus.rotation(), box->center) : engine::vec3{});
    door = centre + bus.right() * (half_x + 0.3f) + bus.forward() * (half_z - 1.5f);
    return true;
}

void PassengerFigures::on_update() {
    if (!stop || !group) return;
    walking_ = 0;
    if (!stop->isThisGetting) {
        // Waiting (or refilled): the figures stand at the shelter, as many as are waiting.
        if (boarding_ || shownFor_ != stop->passengersCount) reset();
        return;
    }
    boarding_ = true;
    engine::vec3 door;
    if (!group->active_in_hierarchy() || !door_of_driven_vehicle(door)) return;
    const float dt = time().delta_time();
    for (figure& f : figures_) {
        if (!f.object->active_self()) continue;
        const engine::vec3 here = f.object->position();
        engine::vec3 to{door.x - here.x, 0, door.z - here.z};
        const float gap = engine::length(to);
        if (gap <= at_door) {
            f.object->set_active(false);  // in through the door
            continue;
        }
        const float step = std::min(gap, walk_speed * dt);
        f.object->set_position(here + to * (step / gap));
        f.object->set_euler_angles({0, std::atan2(to.x, to.z) * engine::rad_to_deg, 0});
        f.walked += step;
        platform::pedestrian::pose(*f.object, f.walked, true);
        ++walking_;
    }
}

}  // namespace game
