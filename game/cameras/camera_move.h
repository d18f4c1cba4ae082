#pragma once
// An orbit camera round the object tagged "Player": one finger turns it, a pinch or the mouse
// wheel changes the radius. It moves only while dragging is allowed (DragCamera switches it).
#include "engine/component.h"
#include "engine/input_state.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {
class game_object;
}

namespace game {

class CameraMove final : public engine::component {
public:
    // Scene settings, in declaration order.
    engine::game_object* target = nullptr;  // found by the "Player" tag 0.3 s after the start
    float distance = 1.5f;
    int cameraSpeed = 5;  // used clamped to 0..1: 1 or more follows exactly
    float xSpeed = 175;
    float ySpeed = 75;
    float pinchSpeed = 0;
    float lastDist = 0;
    float curDist = 0;
    int yMinLimit = 10;
    int yMaxLimit = 80;
    float minDistance = 0.5f;
    float maxDistance = 1.5f;
    float x = 0;  // orbit heading, degrees
    float y = 0;  // orbit pitch, degrees
    engine::touch touch{};
    bool canDrag = false;

    void on_first_frame() override;
    void on_update() override;

    static float ClampAngle(float angle, float min, float max);

private:
    engine::routine find_target();
};

}  // namespace game
