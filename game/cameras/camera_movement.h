#pragma once
// A mouse-drag orbit round a target: a drag across the whole screen width turns the view 180°.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class game_object;
}

namespace game {

class CameraMovement final : public engine::component {
public:
    engine::game_object* cam = nullptr;  // the moved camera
    engine::game_object* target = nullptr;
    float distanceToTarget = 0;
    float distanceToTargety = 0;
    float distanceToTargetx = 0;
    engine::vec3 previousPosition{};  // the pointer's last viewport position (0..1 across the screen)

    void on_first_frame() override;
    void on_update() override;

private:
    void place_at_offset();
    engine::vec3 viewport_pointer() const;
    bool was_held_ = false;
};

}  // namespace game
