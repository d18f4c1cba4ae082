#pragma once
// The on-foot first-person walker with keyboard and mouse: the "Horizontal" / "Vertical" axes walk
// it at speed (× 1.4 with Left Shift held), "Mouse X" turns its body and "Mouse Y" pitches its
// child "Camera" within ±70 degrees of an unclamped accumulated pitch. The view is written only in
// frames the mouse moves, so the touch sticks' look (MobileControl2) holds between mouse moves.
// The pointer is locked while the walker is out, and free again while driving.
#include "engine/component.h"

namespace engine {
class character_controller;
}

namespace game {

class CharacterControl final : public engine::component {
public:
    float speed = 6;
    float sensitivity = 100;

    void on_first_frame() override;
    void on_update() override;
    void on_enable() override;
    void on_disable() override;
    void CameraMovement();

    float pitch() const { return xRotation; }

private:
    float xRotation = 0;
    engine::game_object* cam = nullptr;
    engine::character_controller* charController = nullptr;
    bool first_frame_done_ = false;
};

}  // namespace game
