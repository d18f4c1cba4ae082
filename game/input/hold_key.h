#pragma once
// Holds a keyboard key down while an on-screen button is held (the on-foot RUN button holds Left
// Shift, which the walkers read). Bind Press and Release to the button's press events.
#include <string>

#include "engine/component.h"

namespace game {

class HoldKey final : public engine::component {
public:
    std::string key = "left shift";

    void Press();
    void Release();
    void on_disable() override;

private:
    bool holding_ = false;
};

}  // namespace game
