#pragma once
// Developer key: Return loads the scene named scene.
#include <string>

#include "engine/component.h"

namespace game {

class ChangeSceneWithReturn final : public engine::component {
public:
    std::string scene;

    void on_update() override;
};

}  // namespace game
