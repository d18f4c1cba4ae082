#pragma once
// The vehicle package's character/vehicle switcher: the driver gets out of the active player
// vehicle as a walking character beside it, and back into the nearest vehicle within reach.
// Getting out stands the character on the ground at the first free spot of: the driver's side,
// the other side, behind, in front; with no room anywhere the driver stays in. While the driver is
// out the vehicle's controls are not read and its handbrake holds it; the vehicle camera is hidden
// and the character (with its own camera below it) shown, and the other way round on getting in.
// state is 0 while in a vehicle and 1 on foot; nothing else is ever stored in it.
#include "engine/component.h"
#include "engine/math.h"

namespace platform {

class vehicle_controller;

class character_vehicle_switcher final : public engine::component {
public:
    engine::game_object* character = nullptr;       // carries a CharacterController; hidden while driving
    engine::game_object* vehicle_camera = nullptr;  // the driving camera, hidden on foot
    float reach = 2.5f;    // metres from the character to a vehicle's body it can get into
    float door_gap = 0.4f; // metres between the vehicle's side and the character getting out
    int state = 0;

    static constexpr int in_vehicle = 0;
    static constexpr int on_foot = 1;

    void on_first_frame() override;

    // Gets out of the driven vehicle or into the nearest one within reach; changes nothing (and
    // logs why) when there is no room to get out or no vehicle near enough.
    void enter_or_exit();
    bool exit_vehicle();
    bool enter_vehicle();

    // The vehicle driven, or last got out of: the active player vehicle.
    static vehicle_controller* vehicle();
    // Distance from a point to the body of a vehicle (its chassis box), 0 inside it.
    static float distance_to_body(const vehicle_controller& v, engine::vec3 point);
    // The nearest vehicle within reach of the character, or null.
    vehicle_controller* nearest_vehicle() const;

private:
    void show(bool on_foot_now);
};

}  // namespace platform
