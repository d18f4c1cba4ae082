#pragma once
// A person of the town: walks its route of waypoints along the pavements, there and back, with
// its legs and arms swinging as it goes. Where a leg of the route crosses the road (the leg from
// crossing_from to the next waypoint, either way) it waits at the kerb while its light lets the
// traffic go, and crosses while the traffic has red. Computer-driven cars brake for a person in
// their way (traffic_car reads pedestrian::near_path). Hit by the driven vehicle, a person falls,
// lies a few seconds and gets up; each such hit is counted, for the HUD's warning. It moves its
// object only (no body): a crowd costs a few transforms a frame, and beyond swing_distance of the
// driven vehicle its limbs are left still.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class game_object;
}

namespace platform {

class traffic_light;

class pedestrian final : public engine::component {
public:
    static constexpr float down_seconds = 4;   // lying after a hit
    static constexpr float hit_speed = 1.5f;   // m/s: a vehicle slower than this nudges, never knocks
    static constexpr float body_radius = 0.35f;

    std::vector<engine::game_object*> waypoints;  // walked in order, then back again
    float speed = 1.3f;                           // m/s, a walk
    int next_waypoint = 1;
    int crossing_from = -1;                       // the leg from this waypoint to the next crosses the road; -1 none
    traffic_light* light = nullptr;               // the crossing's light: the person crosses while it is red
    float swing_distance = 60;                    // limbs swing only this near the driven vehicle

    void on_created() override;
    void on_update() override;

    bool waiting() const { return waiting_; }
    bool on_crossing() const { return on_crossing_; }
    bool down() const { return down_left_ > 0; }
    float walked() const { return walked_; }  // metres walked so far
    // Knocks by the driven vehicle since the game started, for the HUD's notice.
    static int hits() { return hits_; }
    // The nearest person on the strip ahead of a car (its centre, forward and right, half width,
    // half length): how far past the front, or `reach` when nobody is there.
    // A figure's limbs (its children "LegL", "LegR", "ArmL", "ArmR", on pivots) posed for a walk
    // that has gone `walked` metres, or standing; for other walking figures too (passengers).
    static void pose(engine::game_object& figure, float walked, bool walking);
    static float near_path(engine::vec3 centre, engine::vec3 forward, engine::vec3 right, float half_width, float half_length,
                           float reach);

private:
    bool may_cross() const;
    void check_hit();
    void swing(float phase, float amount);

    engine::game_object* legs_[2] = {nullptr, nullptr};
    engine::game_object* arms_[2] = {nullptr, nullptr};
    int direction_ = 1;
    bool waiting_ = false;
    bool on_crossing_ = false;
    float down_left_ = 0;
    float walked_ = 0;
    float yaw_ = 0;
    static inline int hits_ = 0;
    static std::vector<pedestrian*>& everyone();

public:
    ~pedestrian() override;
};

}  // namespace platform
