#pragma once
// Lets a keyboard key press the on-screen button on the same object, exactly as a tap would.
#include <string>

#include "engine/component.h"

namespace game {

class RunButton final : public engine::component {
public:
    std::string keyPress;  // key name as the input layer spells it ("e", "space"); empty: never

    void on_update() override;
};

}  // namespace game
