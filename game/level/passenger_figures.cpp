/*
 * Moves the visible passengers of one bus stop by watching the stop's boarding flag, its group's
 * visibility and the count on board. on_update is a small state machine: waiting figures stand at
 * their homes, boarding ones walk to the driven vehicle's door, and once the group is hidden the
 * stop counts as served and get_off sends out those who left the bus. Leavers are walked before
 * the state is looked at, so they finish their way while the stop refills.
 */
#include "game/level/passenger_figures.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics_components.h"
#include "engine/scene.h"
#include "engine/time_state.h"
#include "game/missions/load_pessenger.h"
#include "game/missions/passangers_ui.h"
#include "platform/traffic/pedestrian.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

// Homes are recorded before any figure has walked, because reset puts the figures back to them.
void PassengerFigures::on_first_frame() {
    figures_.clear();
    leavers_.clear();
    if (leaving)
        for (const auto& child : leaving->children()) {
            child->set_active(false);
            leavers_.push_back({child.get(), {}, 0, 0});
        }
    if (!group) return;
    for (const auto& child : group->children()) figures_.push_back({child.get(), child->position(), child->rotation(), 0});
    reset();
}

// With 6 passengers waiting and 4 figures, 4 are shown, but shownFor_ holds 6, so the sum for
// those getting off uses the real group size.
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
    served_ = false;
}

int PassengerFigures::shown() const {
    int n = 0;
    for (const figure& f : figures_) n += f.object->active_in_hierarchy();
    return n;
}

// Without a box collider the half sizes are 1.2 and 5 m, which puts the door 1.5 m to the right
// and 3.5 m ahead of the vehicle's position. door is left untouched when the result is false.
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

int PassengerFigures::on_board() const {
    // The HUD's count of passengers on board is the game's own.
    engine::scene* s = object().owner();
    const auto all = s ? s->find_components<PassangersUI>(true) : std::vector<PassangersUI*>{};
    return all.empty() ? 0 : all.front()->gettingPassenger;
}

// Leavers still out from an earlier call are skipped, so fewer than count may appear. Three start
// 0, 0.6 and 1.2 m behind the door, and all head for one point 2.5 m to its right.
void PassengerFigures::get_off(int count, engine::vec3 door) {
    const platform::vehicle_controller* v = platform::vehicle_controller::active();
    const engine::vec3 right = v ? v->object().right() : engine::vec3{1, 0, 0};
    const engine::vec3 back = v ? v->object().forward() * -1.0f : engine::vec3{0, 0, -1};
    int n = 0;
    for (leaver& l : leavers_) {
        if (n >= count) break;
        if (l.object->active_self()) continue;
        // Out of the door one behind the other, to the pavement, then off along it.
        const float y = l.object->position().y;
        l.object->set_position({door.x + back.x * 0.6f * static_cast<float>(n), y, door.z + back.z * 0.6f * static_cast<float>(n)});
        l.target = {door.x + right.x * 2.5f, y, door.z + right.z * 2.5f};
        l.leg = 0;
        l.walked = 0;
        l.object->set_active(true);
        ++n;
    }
    gettingOff_ += n;
}

void PassengerFigures::walk_leavers(float dt) {
    for (leaver& l : leavers_) {
        if (!l.object->active_self()) continue;
        const engine::vec3 here = l.object->position();
        engine::vec3 to{l.target.x - here.x, 0, l.target.z - here.z};
        const float gap = engine::length(to);
        // Within 5 cm counts as arrived, which also keeps the division by gap below away from
        // zero.
        if (gap < 0.05f) {
            if (l.leg == 1) {
                l.object->set_active(false);
                --gettingOff_;
                continue;
            }
            // Along the pavement, away from the stop's middle.
            const engine::vec3 stop_at = object().position();
            const float away = here.z >= stop_at.z ? 1.0f : -1.0f;
            l.target = {here.x + 0.6f, here.y, here.z + away * walk_off};
            l.leg = 1;
            continue;
        }
        // The step is capped at the remaining gap, so a long frame cannot carry the figure past
        // its target.
        const float step = std::min(gap, walk_speed * 0.8f * dt);
        l.object->set_position(here + to * (step / gap));
        // With x as the first argument the angle is measured from the z axis: walking along +x
        // gives 90 degrees, along +z 0.
        l.object->set_euler_angles({0, std::atan2(to.x, to.z) * engine::rad_to_deg, 0});
        l.walked += step;
        platform::pedestrian::pose(*l.object, l.walked, true);
    }
}

void PassengerFigures::on_update() {
    if (!stop || !group) return;
    walking_ = 0;
    walk_leavers(time().delta_time());
    if (!stop->isThisGetting) {
        // Waiting (or refilled): the figures stand at the shelter, as many as are waiting.
        if (boarding_ || served_ || shownFor_ != stop->passengersCount) reset();
        return;
    }
    if (served_) return;
    // The group going out of sight during boarding marks its end. If it was hidden before boarding
    // was seen, nothing is settled.
    if (!group->active_self()) {
        if (!boarding_) return;
        // Served: whoever the count on board says got off here steps out of the door.
        served_ = true;
        boarding_ = false;
        // With 5 on board before, 4 waiting and 7 on board now, 5 + 4 - 7 = 2 got off.
        const int left = onBoardBefore_ + shownFor_ - on_board();
        if (left > 0) get_off(left, lastDoor_);
        return;
    }
    // Taken once, before boarding_ is set; a later reading could already include those who boarded
    // here.
    if (!boarding_) onBoardBefore_ = on_board();
    boarding_ = true;
    engine::vec3 door;
    if (!group->active_in_hierarchy() || !door_of_driven_vehicle(door)) return;
    // Kept for get_off, which runs on a later frame, once the group is hidden.
    lastDoor_ = door;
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
