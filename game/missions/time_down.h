#pragma once
// A time-limit display of its own beside a ParkingManager: the same countdown as the manager's,
// shown without zero padding ("1:58"), failing the manager on its object when it runs out.
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class TimeDown final : public engine::component {
public:
    engine::ui_text* _text = nullptr;
    float seconds = 59;
    float minutes = 0;

    void on_update() override;

private:
    bool failed_ = false;
};

}  // namespace game
