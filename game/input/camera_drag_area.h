#pragma once
// A transparent screen area above the driving view whose drags orbit the chase camera. The camera
// is looked up 2 seconds into the level; drags before that change nothing.
#include "engine/component.h"
#include "engine/ui_pointer.h"

namespace game {

class TruckCam;

class CameraDragArea final : public engine::component, public engine::pointer_handler {
public:
    bool isPressing = false;
    TruckCam* chaseCamera = nullptr;

    void on_first_frame() override;
    void on_drag(const engine::pointer_event& e) override;
    void on_pointer_up(const engine::pointer_event& e) override;
    // The first active TruckCam of the scene, replacing whatever was assigned.
    void cagır();
};

}  // namespace game
