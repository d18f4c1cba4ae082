#pragma once
// The day and night buttons: "SunMod" 0 for day, 1 for night, read by the next level's lights.
#include "engine/component.h"

namespace game {

class SetSunMode final : public engine::component {
public:
    void setDayMode();
    void setNightMode();
};

}  // namespace game
