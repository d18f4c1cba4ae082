#pragma once
// Developer key: quits the application when esc goes down. With no key set it does nothing.
#include <string>

#include "engine/component.h"

namespace game {

class Quit final : public engine::component {
public:
    std::string esc;  // key name as the input layer spells it ("escape")

    void on_update() override;
};

}  // namespace game
