#pragma once
// Developer key: reloads (or changes to) the scene named Scene when RestartKey goes down.
#include <string>

#include "engine/component.h"

namespace game {

class RestartScene final : public engine::component {
public:
    std::string RestartKey = "r";  // key name as the input layer spells it
    std::string Scene;

    void on_update() override;
};

}  // namespace game
