#pragma once
// Lets an on-screen area switch the orbit camera's dragging: pressed on, released off.
#include "engine/component.h"
#include "engine/routine.h"

namespace game {

class CameraMove;

class DragCamera final : public engine::component {
public:
    CameraMove* cm = nullptr;  // the CameraMove of the object tagged "Camera4", found at the end of the first frame

    void on_first_frame() override;
    void EnableDrag(bool state);

private:
    engine::routine find_camera();
};

}  // namespace game
