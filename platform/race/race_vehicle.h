#pragma once
// The race vehicle controller of race-style scenes, on the root of a race car beside the vehicle
// package's vehicle_controller (the one ray-cast vehicle): the same physics, with a race mode on
// top. In player mode the car drives from the player's controls; in computer mode from
// AISteer / AIAccel / AIBrake, which the game's route follower writes each frame. A car
// switches itself to computer mode once its race is finished, and every car is held on its
// brakes until the race HUD starts the race.
//
// The engine, speed and brake of the physics come from CarTorque + TuningTorque (N m at the
// crank), CarMaxSpeed + TuningSpeed (km/h) and CarBrakeTorque + TuningBrake (N over all wheels),
// written to the vehicle_controller every frame: the garage's fitted performance levels arrive
// as the Tuning values.
//
// Flags and readings the race HUD shows and the game reads and writes: speed, race_started,
// race_finished, wrong_way, brake_warning, lap, the lap times, the race order (progress, place,
// finish_place). viewPoints are the car's fixed camera views.
#include <vector>

#include "engine/component.h"

namespace engine {
class game_object;
}

namespace platform {

class vehicle_controller;

class race_vehicle final : public engine::component {
public:
    enum class vehicle_mode { player = 0, computer = 1 };

    // Scene settings.
    bool player = true;  // starts in player mode; an opponent starts in computer mode
    float CarTorque = 250;
    float CarMaxSpeed = 180;
    float CarBrakeTorque = 14000;
    float TuningTorque = 0;
    float TuningSpeed = 0;
    float TuningBrake = 0;
    // Computer mode: how strongly a throttle or brake request is applied (the route follower
    // asks a constant 0.2 on the open road), and the speed it keeps to (km/h, 0 = none).
    float computer_throttle_gain = 4;
    float computer_brake_gain = 4;
    float computer_speed = 90;
    // The route follower aims at a node about ten metres ahead, which asks little of the wheels:
    // its steering is scaled up so the car holds the line through a bend.
    float computer_steer_gain = 3.5f;
    std::vector<engine::game_object*> viewPoints;

    // Written by the route follower in computer mode.
    float AISteer = 0;
    float AIAccel = 0;
    bool AIBrake = false;

    // Readings and flags.
    vehicle_mode mode = vehicle_mode::player;
    float speed = 0;  // km/h along the heading, as the race HUD shows it; negative backwards
    bool race_started = false;
    bool race_finished = false;
    bool wrong_way = false;
    bool brake_warning = false;
    int lap = 0;
    float current_lap_time = 0;  // seconds
    float last_lap_time = 0;
    float best_lap_time = 0;  // 0: no lap yet
    // The race order. progress is written by the route follower: the route nodes this car has
    // reached in order since the start, plus how near it is to the next; the car furthest along
    // leads. finish_place is this car's place when its race finished (1 = won), 0 before.
    float progress = 0;
    int finish_place = 0;

    void on_created() override;
    void on_first_frame() override;
    void on_update() override;
    void on_destroy() override;
    ~race_vehicle() override;

    // The engine's torque, top speed and brake force this car drives with now.
    float engine_torque() const { return CarTorque + TuningTorque; }
    float top_speed() const { return CarMaxSpeed + TuningSpeed; }
    float brake_force() const { return CarBrakeTorque + TuningBrake; }

    vehicle_controller* controller() const { return controller_; }

    // This car's place among the race cars of the scene now (1 = leading), and how many race.
    int place() const;
    int car_count() const;

    // The car the player started the race in, for the race HUD; null when there is none.
    // Valid until that car is destroyed.
    static race_vehicle* player_car() { return player_car_; }

private:
    void apply_physics();
    void drive_computer();

    vehicle_controller* controller_ = nullptr;
    bool autopilot_set_ = false;
    static inline race_vehicle* player_car_ = nullptr;
};

}  // namespace platform
