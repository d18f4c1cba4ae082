#pragma once
// A walking character on its object: an upright capsule in the physics world whose foot is the
// object's origin. simple_move asks for a walking velocity, which the next physics steps carry out
// under gravity, over steps and walkable slopes and along walls; the object follows after each
// step. Moving the object by hand puts the capsule there (a teleport, ending any fall). Without a
// physics world the object stays where it is.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics_world.h"

namespace engine {

class character_controller final : public component {
public:
    float radius = 0.3f;
    float height = 1.8f;
    float step_offset = 0.35f;  // highest step climbed, metres
    float slope_limit = 45;     // steepest slope walked up, degrees

    void on_created() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Walks at velocity (m/s, its vertical part ignored) through the physics steps of the next
    // frame; calls in one frame add up, and a frame without a call stands still.
    void simple_move(vec3 velocity);
    bool is_grounded() const;
    vec3 requested_velocity() const { return velocity_; }
    character_handle handle() const { return handle_; }

    // Called by the runtime around each physics step.
    void sync_to_physics();
    void sync_from_physics();

private:
    character_handle handle_ = no_character;
    vec3 velocity_{};
    std::uint64_t move_frame_ = 0;
    std::uint64_t synced_version_ = ~std::uint64_t{0};
};

}  // namespace engine
