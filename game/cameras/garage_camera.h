#pragma once
// The garage camera: keeps looking at the car while it moves between preset positions (N, or
// the garage's view buttons). A move takes 1 / cameraMoveSpeed seconds; a new one does not stop
// one still running, both write the position each frame.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {
class game_object;
}

namespace game {

class GarageCamera final : public engine::component {
public:
    engine::game_object* target = nullptr;
    std::vector<engine::vec3> camPosition;  // world positions
    float cameraMoveSpeed = 1;
    int targetPosition = 0;

    void on_first_frame() override;
    void on_update() override;

    void NextTarget();
    void DeActivateTarget();
    void GoTarget(int number);
    void SetTarget(engine::game_object* transform);

    engine::routine MoveResource(engine::game_object* transform, engine::vec3 end, float speed);

private:
    engine::routine wait_frame_end();
    void move_to_current();
};

}  // namespace game
