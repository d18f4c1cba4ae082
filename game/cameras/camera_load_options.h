#pragma once
// Switches a camera's bloom effect by the stored "Bloom" (1 on, 0 off; other values leave it).
#include "engine/component.h"

namespace game {

class CameraLoadOptions final : public engine::component {
public:
    engine::component* Bloom = nullptr;

    void on_update() override;
};

}  // namespace game
