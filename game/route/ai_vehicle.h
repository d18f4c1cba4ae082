#pragma once
// The route follower of a race car: which node of the route the car has reached, laps and lap
// times, the wrong-way and brake warnings of the race HUD, putting a lost car back on the route,
// and the steering and throttle with which the car drives itself (the race vehicle controller's
// computer mode reads AISteer, AIAccel and AIBrake).
//
// Sits on the car's root beside its platform race_vehicle (vehicleControl), whose race flags,
// warnings, lap and lap times it writes. Reads AIControl.manage's firstAINode (the lap line) and
// startPoint (the node the car starts at) every frame.
//
// A car made from a template may leave nextNode and wrongNode empty: they become firstAINode.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class game_object;
}
namespace platform {
class race_vehicle;
}

namespace game {

class AIVehicle final : public engine::component {
public:
    float carRestTime = 5;
    float forwardSpeed = 1;
    float steerSpeed = 1;
    float nextNodeDistance = 5;
    engine::game_object* frontPoint = nullptr;
    engine::game_object* currentNode = nullptr;
    engine::game_object* nextNode = nullptr;
    engine::game_object* wrongNode = nullptr;
    int currentLap = 0;
    float playerCurrentTime = 0;
    float playerBestTime = 0;
    float playerLastTime = 0;
    float AIAccel = 0;
    float AISteer = 0;
    bool AIBrake = false;
    platform::race_vehicle* vehicleControl = nullptr;
    bool goNextNode = true;
    bool getLap = false;
    int carPreviousNodes = 0;
    float targetAngle = 0;
    float restTimeer = 0;
    // Metres right of the route (left when negative) that the car keeps to when it drives itself:
    // the rivals of a track hold lanes of their own, so a car on the route's line can pass them.
    float laneOffset = 0;

    void on_first_frame() override;
    void on_update() override;

    // One frame of progress, warnings and driving; called by the per-frame step.
    void AICarControl();

    // How far along the route the car is: the nodes reached in order since the start, and the
    // fraction of the way on to the next. The race order ranks cars by it.
    float route_progress() const;

    // How many times this car has been put back on the route.
    int respawns() const { return respawns_; }

    static constexpr float brake_speed = 70;  // speed reading above which braking nodes brake
    static constexpr float max_aim = 65;      // degrees
    static constexpr float aim_range = 60;    // degrees of aim that give full steering

private:
    void respawn();
    bool computer_mode() const;
    engine::vec3 aim_point() const;  // nextNode, moved across to the car's lane
    engine::game_object& front() const;

    int nodes_reached_ = 0;  // in order since the start, for the race order
    int respawns_ = 0;
    std::uint64_t respawn_frame_ = 0;
    bool warned_no_manager_ = false;
};

}  // namespace game
