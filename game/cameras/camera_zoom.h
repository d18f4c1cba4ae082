#pragma once
// Narrows the field of view while Z is held, and widens it back on release.
#include "engine/component.h"

namespace engine {
class camera;
}

namespace game {

class CameraZoom final : public engine::component {
public:
    engine::camera* Cam = nullptr;  // the camera on this object, taken on the first frame
    float FOW = 45;  // the field of view being approached

    void on_first_frame() override;
    void on_update() override;
};

}  // namespace game
